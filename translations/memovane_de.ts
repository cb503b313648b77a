<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>ArchiveMerge</name>
    <message>
        <source>Another version of the archive came in while it was written, and it is damaged, so it was kept as it is, in the hidden file &quot;.Memovane Archive.txt.saving&quot;.</source>
        <translation>Während das Archiv geschrieben wurde, kam eine andere Fassung davon an, und sie ist beschädigt. Deshalb wurde sie unverändert in der versteckten Datei „.Memovane Archive.txt.saving“ aufbewahrt.</translation>
    </message>
</context>
<context>
    <name>AtomicFile</name>
    <message>
        <source>&quot;%1&quot; could not be saved: %2</source>
        <translation>„%1“ konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>it is a link that another user made</source>
        <translation>es ist ein Link, den ein anderer Benutzer angelegt hat</translation>
    </message>
    <message>
        <source>the hidden temporary &quot;%1&quot; is in the way (%2): %3</source>
        <translation>die versteckte Zwischendatei „%1“ ist im Weg (%2): %3</translation>
    </message>
    <message>
        <source>a folder of that name</source>
        <translation>ein gleichnamiger Ordner</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>keine Datei</translation>
    </message>
    <message>
        <source>the hidden temporary &quot;%1&quot; cannot be made: %2</source>
        <translation>die versteckte Zwischendatei „%1“ lässt sich nicht anlegen: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be deleted: %2</source>
        <translation>„%1“ konnte nicht gelöscht werden: %2</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>it is a pipe, not a file</source>
        <translation>es ist eine Pipe, keine Datei</translation>
    </message>
    <message>
        <source>it is a device, not a file</source>
        <translation>es ist ein Gerät, keine Datei</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>es ist keine Datei</translation>
    </message>
    <message>
        <source>it is larger than %1 MB, more than any note</source>
        <translation>es ist größer als %1 MB, mehr als jede Notiz</translation>
    </message>
    <message>
        <source>the text is larger than %1 MB, more than a note can hold</source>
        <translation>der Text ist größer als %1 MB, mehr als eine Notiz fassen kann</translation>
    </message>
    <message>
        <source>it kept changing while it was written; the version it replaced is kept in &quot;%1&quot;</source>
        <translation>die Datei änderte sich immer wieder, während sie geschrieben wurde; die Fassung, die sie ersetzt hat, wird in „%1“ aufbewahrt</translation>
    </message>
    <message>
        <source>the version it moved away is kept in the hidden &quot;%1&quot;</source>
        <translation>die Fassung, die dabei beiseitegelegt wurde, wird in der versteckten Datei „%1“ aufbewahrt</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>&quot;%1&quot; after %2 is not understood: give one command at a time.</source>
        <translation>„%1“ nach %2 ist nicht zu verstehen: immer nur einen Befehl angeben.</translation>
    </message>
    <message>
        <source>%1 takes no value.</source>
        <translation>%1 nimmt keinen Wert.</translation>
    </message>
    <message>
        <source>%1 needs the number of a note, from 1 to 20.</source>
        <translation>%1 braucht die Nummer einer Notiz, von 1 bis 20.</translation>
    </message>
    <message>
        <source>%1 takes the number of a note, from 1 to 20, not &quot;%2&quot;.</source>
        <translation>%1 nimmt die Nummer einer Notiz, von 1 bis 20, nicht „%2“.</translation>
    </message>
    <message>
        <source>Usage: memovane [TEXT]
       memovane COMMAND
Sticky notes that float above other windows.

Without an argument the bar stays shown. With any argument TEXT, auto-hide is on:
the bar hides and comes back when the pointer passes over its icon in the
notification area. A number from 1 to 20 at the start of TEXT sets how many
seconds the bar waits for the pointer before it hides (4 by default).

A COMMAND goes to the copy of Memovane that runs with the same notes; when none
runs, Memovane starts (without auto-hide) and carries it out itself:
  --open N        open note N (1 to 20) with the keyboard in it
  --new [TEXT]    open the first free note, holding TEXT (- for the text on
                  the clipboard)
  --show          show the bar with the keyboard in it, also when it is hidden
  --hide-notes    put every open note out of sight, unsaved typing and all
  --show-notes    bring them back
  --toggle-notes  the one or the other
  --find WORD     show the bar and find WORD in the notes: the numbers of those
                  that hold it are marked, and Enter opens them one by one

  --help     show this help and end
  --version  show the version and end

Files: the notes, the options, the archive and the due times are plain
text files (&quot;Memovane 1.txt&quot; ... &quot;Memovane 20.txt&quot;, &quot;Memovane Options.txt&quot;,
&quot;Memovane Archive.txt&quot;, &quot;Memovane Due.txt&quot;). An installed copy keeps them in
$XDG_DATA_HOME/memovane (~/.local/share/memovane); any other copy
in its own folder when it can write there, otherwise in that same folder.
MEMOVANE_DATA_DIR, when set, names the folder to use instead.
</source>
        <translation>Aufruf: memovane [TEXT]
        memovane BEFEHL
Haftnotizen, die über den anderen Fenstern schweben.

Ohne Argument bleibt die Leiste sichtbar. Mit einem beliebigen Argument TEXT
blendet sie sich von selbst aus und kommt wieder, sobald der Mauszeiger über
ihr Symbol im Infobereich fährt. Eine Zahl von 1 bis 20 am Anfang von TEXT
gibt an, wie viele Sekunden die Leiste auf den Mauszeiger wartet, bevor sie
sich ausblendet (sonst 4).

Ein BEFEHL geht an das Memovane, das mit denselben Notizen läuft; läuft keines,
startet Memovane (ohne Ausblenden) und führt ihn selbst aus:
  --open N        Notiz N (1 bis 20) öffnen, mit der Tastatur darin
  --new [TEXT]    die erste freie Notiz öffnen, mit TEXT (- für den Text in
                  der Zwischenablage)
  --show          die Leiste mit der Tastatur zeigen, auch wenn sie ausgeblendet ist
  --hide-notes    alle offenen Notizen wegräumen, samt ungesicherter Eingaben
  --show-notes    sie zurückholen
  --toggle-notes  das eine oder das andere
  --find WORT     die Leiste zeigen und WORT in den Notizen suchen: Die Nummern
                  der Notizen, die es enthalten, werden markiert, und die
                  Eingabetaste öffnet sie nacheinander

  --help     diese Hilfe zeigen und beenden
  --version  die Version zeigen und beenden

Dateien: Die Notizen, die Einstellungen, das Archiv und die Fälligkeitszeiten
sind einfache Textdateien (&quot;Memovane 1.txt&quot; ... &quot;Memovane 20.txt&quot;,
&quot;Memovane Options.txt&quot;, &quot;Memovane Archive.txt&quot;, &quot;Memovane Due.txt&quot;). Ein
installiertes Programm legt sie in
$XDG_DATA_HOME/memovane (~/.local/share/memovane) ab, jede andere Kopie in
ihrem eigenen Ordner, wenn sie dort schreiben darf, sonst ebenfalls dort.
Ist MEMOVANE_DATA_DIR gesetzt, nennt es stattdessen den Ordner dafür.
</translation>
    </message>
    <message>
        <source>%1 needs a word to find.</source>
        <translation>%1 braucht ein Wort, nach dem gesucht wird.</translation>
    </message>
</context>
<context>
    <name>ConflictCopies</name>
    <message>
        <source>&quot;%1&quot; is a copy that a sync tool made of a note or of the archive, but its name cannot be read (%2), so it was not taken in. Rename it.</source>
        <translation>„%1“ ist eine Kopie, die ein Synchronisationsprogramm von einer Notiz oder vom Archiv gemacht hat, aber ihr Name kann nicht gelesen werden (%2), deshalb wurde sie nicht übernommen. Benennen Sie sie um.</translation>
    </message>
    <message>
        <source>It is left as it is.</source>
        <translation>Die Datei bleibt, wie sie ist.</translation>
    </message>
    <message>
        <source>It was moved to &quot;%1&quot;, where no sync tool takes it for a conflict copy and removes it.</source>
        <translation>Die Datei wurde nach „%1“ verschoben, wo kein Synchronisationsprogramm sie für eine Konfliktkopie hält und löscht.</translation>
    </message>
    <message>
        <source>The same version is kept in &quot;%1&quot;.</source>
        <translation>Dieselbe Fassung liegt bereits in „%1“.</translation>
    </message>
    <message>
        <source>It could not be moved into &quot;%1&quot; (%2), so it is left as it is, where the sync tool may remove it once more copies of that file come.</source>
        <translation>Die Datei konnte nicht nach „%1“ verschoben werden (%2) und bleibt deshalb, wie sie ist; dort kann das Synchronisationsprogramm sie löschen, sobald weitere Kopien dieser Datei kommen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read (%2), so the notes deleted on another machine, in &quot;%3&quot;, were not put into it.</source>
        <translation>„%1“ kann nicht gelesen werden (%2), deshalb wurden die auf einem anderen Rechner gelöschten Notizen aus „%3“ nicht übernommen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds notes deleted on another machine, but it cannot be read (%2).</source>
        <translation>„%1“ enthält auf einem anderen Rechner gelöschte Notizen, kann aber nicht gelesen werden (%2).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds notes deleted on another machine, but it is damaged. Its notes can be read in any text editor.</source>
        <translation>„%1“ enthält auf einem anderen Rechner gelöschte Notizen, ist aber beschädigt. Seine Notizen lassen sich in jedem Texteditor lesen.</translation>
    </message>
    <message>
        <source>Note %1 was also saved on another machine, in &quot;%2&quot;, which cannot be read (%3).</source>
        <translation>Notiz %1 wurde auch auf einem anderen Rechner gespeichert, in „%2“, das nicht gelesen werden kann (%3).</translation>
    </message>
    <message>
        <source>Note %1 was also saved on another machine, but the archive &quot;%2&quot; cannot be read (%3).</source>
        <translation>Notiz %1 wurde auch auf einem anderen Rechner gespeichert, aber das Archiv „%2“ kann nicht gelesen werden (%3).</translation>
    </message>
    <message>
        <source>Note %1 was also saved on another machine, and that version could not be put into the archive: %2</source>
        <translation>Notiz %1 wurde auch auf einem anderen Rechner gespeichert, und diese Fassung konnte nicht ins Archiv gelegt werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds due times of notes set on another machine, but it cannot be read (%2).</source>
        <translation>&quot;%1&quot; enthält auf einem anderen Rechner gesetzte Fälligkeitszeiten von Notizen, kann aber nicht gelesen werden (%2).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read (%2), so the due times set on another machine, in &quot;%3&quot;, were not put into it.</source>
        <translation>&quot;%1&quot; kann nicht gelesen werden (%2), daher wurden die auf einem anderen Rechner gesetzten Fälligkeitszeiten in &quot;%3&quot; nicht übernommen.</translation>
    </message>
</context>
<context>
    <name>ConflictNotice</name>
    <message>
        <source>Note %1 was saved on this machine and on another one at the same moment. One version is the note now; the other is in the archive of deleted notes (the bar&apos;s archive button), dated %2.</source>
        <translation>Notiz %1 wurde im selben Moment auf diesem und auf einem anderen Rechner gespeichert. Eine Fassung ist jetzt die Notiz, die andere liegt im Archiv der gelöschten Notizen (Archivknopf der Leiste), mit dem Datum %2.</translation>
    </message>
    <message>
        <source>Memovane</source>
        <translation>Memovane</translation>
    </message>
</context>
<context>
    <name>DataFolder</name>
    <message>
        <source>Memovane is installed, so it now keeps your notes in your data folder, &quot;%1&quot;. The notes it had kept beside the program, in &quot;%2&quot;, were moved there.</source>
        <translation>Memovane ist installiert und bewahrt Ihre Notizen deshalb jetzt in Ihrem Datenordner „%1“ auf. Die Notizen, die es neben dem Programm in „%2“ aufbewahrt hatte, wurden dorthin verschoben.</translation>
    </message>
    <message>
        <source>These could not be moved and are still beside the program:

%1</source>
        <translation>Diese Dateien ließen sich nicht verschieben und liegen noch neben dem Programm:

%1</translation>
    </message>
    <message>
        <source>Set MEMOVANE_DATA_DIR to a folder of your own that only you can write to, and start Memovane again.</source>
        <translation>Setzen Sie MEMOVANE_DATA_DIR auf einen eigenen Ordner, in den nur Sie schreiben können, und starten Sie Memovane erneut.</translation>
    </message>
    <message>
        <source>Create the folder, open to you alone (mkdir -m 700 &quot;%1&quot;), or set MEMOVANE_DATA_DIR to a folder of your own, and start Memovane again.</source>
        <translation>Legen Sie den Ordner an, nur für Sie zugänglich (mkdir -m 700 „%1“), oder setzen Sie MEMOVANE_DATA_DIR auf einen eigenen Ordner, und starten Sie Memovane erneut.</translation>
    </message>
    <message>
        <source>Memovane cannot keep its notes in &quot;%1&quot;: it is not a folder.</source>
        <translation>Memovane kann seine Notizen nicht in „%1“ aufbewahren: Das ist kein Ordner.</translation>
    </message>
    <message>
        <source>The data folder &quot;%1&quot; named by MEMOVANE_DATA_DIR belongs to another user, who could change or replace your notes there.</source>
        <translation>Der mit MEMOVANE_DATA_DIR genannte Datenordner „%1“ gehört einem anderen Benutzer, der Ihre Notizen dort ändern oder ersetzen könnte.</translation>
    </message>
    <message>
        <source>Other users can write to the data folder &quot;%1&quot; named by MEMOVANE_DATA_DIR, so they could change or replace your notes there.</source>
        <translation>Andere Benutzer können in den mit MEMOVANE_DATA_DIR genannten Datenordner „%1“ schreiben und so Ihre Notizen dort ändern oder ersetzen.</translation>
    </message>
    <message>
        <source>Memovane cannot write to its data folder &quot;%1&quot;: %2.</source>
        <translation>Memovane kann nicht in seinen Datenordner „%1“ schreiben: %2.</translation>
    </message>
    <message>
        <source>Memovane cannot use its data folder &quot;%1&quot;: %2.</source>
        <translation>Memovane kann seinen Datenordner „%1“ nicht benutzen: %2.</translation>
    </message>
    <message>
        <source>The data folder &quot;%1&quot; does not exist, and Memovane does not create it inside &quot;%2&quot;, where other users can write.</source>
        <translation>Den Datenordner „%1“ gibt es nicht, und Memovane legt ihn nicht in „%2“ an, wo auch andere Benutzer schreiben können.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be created: a file of that name is in the way.</source>
        <translation>Der Ordner „%1“ lässt sich nicht anlegen: Eine gleichnamige Datei ist im Weg.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be created: %2.</source>
        <translation>Der Ordner „%1“ lässt sich nicht anlegen: %2.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be created.</source>
        <translation>Der Ordner „%1“ lässt sich nicht anlegen.</translation>
    </message>
    <message>
        <source>another copy of Memovane works on &quot;%1&quot;; close it and start Memovane again</source>
        <translation>eine andere Kopie von Memovane arbeitet mit „%1“; schließen Sie sie und starten Sie Memovane erneut</translation>
    </message>
    <message>
        <source>Memovane is installed, so it now keeps your notes in your data folder, &quot;%1&quot;. The notes it had kept beside the program, in &quot;%2&quot;, were not moved there: %3.</source>
        <translation>Memovane ist installiert und bewahrt Ihre Notizen daher jetzt in Ihrem Datenordner „%1“ auf. Die Notizen, die es neben dem Programm in „%2“ aufbewahrt hatte, wurden nicht dorthin verschoben: %3.</translation>
    </message>
    <message>
        <source>Create the folder &quot;%1&quot;, or set MEMOVANE_DATA_DIR to a folder of your own, and start Memovane again.</source>
        <translation>Legen Sie den Ordner „%1“ an, oder setzen Sie MEMOVANE_DATA_DIR auf einen eigenen Ordner, und starten Sie Memovane erneut.</translation>
    </message>
    <message>
        <source>The data folder&apos;s name, from %1 (&quot;%2&quot;), is not UTF-8 text, so Memovane would find another folder under it than the one you named.

Rename the folder, or name another one, and start Memovane again.</source>
        <translation>Der Name des Datenordners aus %1 („%2“) ist kein UTF-8-Text, daher fände Memovane unter ihm einen anderen Ordner als den, den Sie angegeben haben.

Benennen Sie den Ordner um oder geben Sie einen anderen an, und starten Sie Memovane erneut.</translation>
    </message>
    <message>
        <source>Memovane is installed, so it now keeps your notes in your data folder, &quot;%1&quot;. That folder holds notes already, so the notes it had kept beside the program, in &quot;%2&quot;, stay there and are not shown.</source>
        <translation>Memovane ist installiert und bewahrt Ihre Notizen daher jetzt in Ihrem Datenordner &quot;%1&quot; auf. Dieser Ordner enthält schon Notizen, daher bleiben die Notizen, die es neben dem Programm in &quot;%2&quot; aufbewahrt hatte, dort und werden nicht angezeigt.</translation>
    </message>
</context>
<context>
    <name>DesktopEntry</name>
    <message>
        <source>Memovane</source>
        <comment>Name</comment>
        <translation>Memovane</translation>
    </message>
    <message>
        <source>Sticky Notes</source>
        <comment>GenericName</comment>
        <translation>Haftnotizen</translation>
    </message>
    <message>
        <source>Keep up to 20 notes on the desktop, above other windows</source>
        <comment>Comment</comment>
        <translation>Bis zu 20 Notizen auf dem Bildschirm, über anderen Fenstern</translation>
    </message>
    <message>
        <source>New Note</source>
        <comment>Name of the action that opens the first free note</comment>
        <translation>Neue Notiz</translation>
    </message>
    <message>
        <source>Show Bar</source>
        <comment>Name of the action that shows the bar</comment>
        <translation>Leiste zeigen</translation>
    </message>
    <message>
        <source>Hide or Show Notes</source>
        <comment>Name of the action that puts every note away or back</comment>
        <translation>Notizen ausblenden oder zeigen</translation>
    </message>
</context>
<context>
    <name>DueFile</name>
    <message>
        <source>it has fewer than four parts</source>
        <translation>sie hat weniger als vier Teile</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no note&apos;s number</source>
        <translation>&quot;%1&quot; ist keine Nummer einer Notiz</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no time</source>
        <translation>&quot;%1&quot; ist keine Zeitangabe</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no machine&apos;s id</source>
        <translation>&quot;%1&quot; ist keine Kennung eines Rechners</translation>
    </message>
    <message>
        <source>it holds bytes that are no text of this file</source>
        <translation>sie enthält Bytes, die kein Text dieser Datei sind</translation>
    </message>
    <message>
        <source>line %1 cannot be read: %2</source>
        <translation>Zeile %1 kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>FolderLock</name>
    <message>
        <source>the folder &quot;%1&quot; cannot be opened: %2</source>
        <translation>der Ordner „%1“ lässt sich nicht öffnen: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a link, not a file</source>
        <translation>„%1“ ist ein Link, keine Datei</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened: %2</source>
        <translation>„%1“ lässt sich nicht öffnen: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file</source>
        <translation>„%1“ ist keine Datei</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be locked: %2</source>
        <translation>„%1“ lässt sich nicht sperren: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is replaced again and again</source>
        <translation>„%1“ wird immer wieder ersetzt</translation>
    </message>
    <message>
        <source>there is no data folder</source>
        <translation>es gibt keinen Datenordner</translation>
    </message>
    <message>
        <source>another copy locked the file that took its place</source>
        <translation>eine andere Kopie hat die Datei gesperrt, die an ihre Stelle trat</translation>
    </message>
</context>
<context>
    <name>FolderWatcher</name>
    <message>
        <source>Memovane cannot watch its data folder &quot;%1&quot; (%2): notes changed there by another machine or program show only once Memovane is started again.</source>
        <translation>Memovane kann seinen Datenordner &quot;%1&quot; nicht beobachten (%2): Notizen, die dort ein anderer Rechner oder ein anderes Programm ändert, erscheinen erst, wenn Memovane neu gestartet wird.</translation>
    </message>
</context>
<context>
    <name>JournalRestore</name>
    <message>
        <source>Memovane did not close properly last time. These notes were brought back with what you had typed, but they are not saved yet: %1.</source>
        <translation>Memovane wurde beim letzten Mal nicht richtig beendet. Diese Notizen wurden mit dem, was Sie getippt hatten, wiederhergestellt, sind aber noch nicht gespeichert: %1.</translation>
    </message>
    <message>
        <source>Memovane did not close properly last time.</source>
        <translation>Memovane wurde beim letzten Mal nicht richtig beendet.</translation>
    </message>
    <message>
        <source>These journals of unsaved typing could not be read, and were kept as they are:

%1</source>
        <translation>Diese Sicherungen ungespeicherter Eingaben konnten nicht gelesen werden und wurden unverändert aufbewahrt:

%1</translation>
    </message>
    <message>
        <source>Memovane</source>
        <translation>Memovane</translation>
    </message>
    <message>
        <source>These notes were brought back with unsaved typing found in the data folder, where an older version of Memovane kept it, or where it came from another machine through the shared folder: %1. They are not saved until you save them; that typing is now kept on this machine only.</source>
        <translation>Diese Notizen wurden mit ungespeicherten Eingaben wiederhergestellt, die im Datenordner lagen, wo eine ältere Version von Memovane sie aufbewahrt hatte oder wohin sie über den gemeinsamen Ordner von einem anderen Rechner kamen: %1. Sie sind erst gespeichert, wenn Sie sie speichern; diese Eingaben werden jetzt nur noch auf diesem Rechner aufbewahrt.</translation>
    </message>
    <message>
        <source>Unsaved typing found in the data folder, for notes that were brought back already, was moved out of it, to:

%1</source>
        <translation>Ungespeicherte Eingaben aus dem Datenordner, für Notizen, die bereits wiederhergestellt waren, wurden aus ihm verschoben, nach:

%1</translation>
    </message>
    <message>
        <source>These files of unsaved typing could not be moved, renamed, removed or written to the disk, and stay as they are:

%1</source>
        <translation>Diese Dateien mit ungesicherter Eingabe konnten nicht verschoben, umbenannt, entfernt oder auf die Festplatte geschrieben werden und bleiben, wie sie sind:

%1</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Memovane</source>
        <translation>Memovane</translation>
    </message>
</context>
<context>
    <name>app::StartRoutine</name>
    <message>
        <source>Memovane</source>
        <translation>Memovane</translation>
    </message>
    <message>
        <source>Memovane is already running, and is set to auto-hide. To show it, move your mouse pointer over the yellow note shown in the system tray.</source>
        <translation>Memovane läuft bereits und blendet sich von selbst aus. Um die Leiste zu zeigen, bewegen Sie den Mauszeiger über die gelbe Notiz im Infobereich.</translation>
    </message>
    <message>
        <source>Memovane is already running with these notes, but it does not answer. Find its bar or close it, then start Memovane again.</source>
        <translation>Memovane läuft bereits mit diesen Notizen, antwortet aber nicht. Suchen Sie seine Leiste oder beenden Sie es und starten Sie Memovane dann erneut.</translation>
    </message>
    <message>
        <source>The lock file &quot;%1&quot; of the data folder was removed or replaced while Memovane ran; it is locked again.</source>
        <translation>Die Sperrdatei „%1“ des Datenordners wurde entfernt oder ersetzt, während Memovane lief; sie ist wieder gesperrt.</translation>
    </message>
    <message>
        <source>The lock file &quot;%1&quot; of the data folder was replaced while Memovane ran, and it cannot be locked again (%2): another copy may work on the same notes.</source>
        <translation>Die Sperrdatei „%1“ des Datenordners wurde ersetzt, während Memovane lief, und sie lässt sich nicht wieder sperren (%2): Eine andere Kopie arbeitet möglicherweise mit denselben Notizen.</translation>
    </message>
    <message>
        <source>Memovane cannot lock its data folder &quot;%1&quot;, so it cannot make sure that no other copy works on the same notes: %2.

Memovane ends without changing anything.</source>
        <translation>Memovane kann seinen Datenordner „%1“ nicht sperren und daher nicht sicherstellen, dass keine andere Kopie mit denselben Notizen arbeitet: %2.

Memovane wird beendet, ohne etwas zu ändern.</translation>
    </message>
    <message>
        <source>Memovane cannot start, because it cannot open what it needs: %1.

Close other programs, or raise the limit of open files, and start Memovane again.</source>
        <translation>Memovane kann nicht starten, weil es nicht öffnen kann, was es braucht: %1.

Schließen Sie andere Programme oder erhöhen Sie die Grenze offener Dateien, und starten Sie Memovane erneut.</translation>
    </message>
    <message>
        <source>Memovane cannot keep what you type safe from a crash until it is saved: %1</source>
        <translation>Memovane kann das Getippte bis zum Speichern nicht vor einem Absturz schützen: %1</translation>
    </message>
    <message>
        <source>Memovane cannot wait for later starts at &quot;%1&quot; (%2): starting Memovane again cannot bring this bar forward, and says that it does not answer.</source>
        <translation>Memovane kann unter &quot;%1&quot; nicht auf spätere Starts warten (%2): Ein erneuter Start von Memovane kann diese Leiste nicht nach vorn holen und meldet, dass sie nicht antwortet.</translation>
    </message>
    <message>
        <source>It was asked to bring its bar forward instead.</source>
        <translation>Es wurde stattdessen gebeten, seine Leiste nach vorn zu holen.</translation>
    </message>
    <message>
        <source>Its bar is hidden: to show it, move your mouse pointer over the yellow note shown in the system tray.</source>
        <translation>Seine Leiste ist ausgeblendet: Um sie zu zeigen, bewegen Sie den Mauszeiger über die gelbe Notiz im Infobereich.</translation>
    </message>
    <message>
        <source>The copy of Memovane that is running is older and does not know this command. %1 Close it and start Memovane again to use the command.</source>
        <translation>Das laufende Memovane ist älter und kennt diesen Befehl nicht. %1 Beenden Sie es und starten Sie Memovane neu, um den Befehl zu nutzen.</translation>
    </message>
    <message>
        <source>The text is too long to hand to Memovane: a command takes at most %1 bytes.</source>
        <translation>Der Text ist zu lang, um ihn an Memovane zu geben: Ein Befehl nimmt höchstens %1 Bytes.</translation>
    </message>
    <message>
        <source>All 20 notes hold a note or are open: there is no free note for a new one. Delete a note, then try again.</source>
        <translation>Alle 20 Notizen sind belegt oder offen: Für eine neue ist keine frei. Löschen Sie eine Notiz und versuchen Sie es noch einmal.</translation>
    </message>
</context>
<context>
    <name>core::DueTimes</name>
    <message>
        <source>The due times of the notes cannot be read from &quot;%1&quot;: %2. No note comes forward at its time until the file is readable again.</source>
        <translation>Die Fälligkeitszeiten der Notizen können nicht aus &quot;%1&quot; gelesen werden: %2. Keine Notiz erscheint zu ihrer Zeit, bis die Datei wieder lesbar ist.</translation>
    </message>
    <message>
        <source>The due times of the notes in &quot;%1&quot; are damaged (%2). The file was moved to &quot;%3&quot;; set again the times it held.</source>
        <translation>Die Fälligkeitszeiten der Notizen in &quot;%1&quot; sind beschädigt (%2). Die Datei wurde nach &quot;%3&quot; verschoben; setzen Sie die Zeiten, die sie enthielt, erneut.</translation>
    </message>
    <message>
        <source>The due times of the notes in &quot;%1&quot; are damaged (%2), and the file could not be moved aside (%3): no due time can be set until it is removed.</source>
        <translation>Die Fälligkeitszeiten der Notizen in &quot;%1&quot; sind beschädigt (%2), und die Datei konnte nicht beiseitegelegt werden (%3): Bis sie entfernt ist, kann keine Fälligkeitszeit gesetzt werden.</translation>
    </message>
    <message>
        <source>That is no time.</source>
        <translation>Das ist keine Zeitangabe.</translation>
    </message>
    <message>
        <source>That is no note.</source>
        <translation>Das ist keine Notiz.</translation>
    </message>
    <message>
        <source>The due time cannot be kept in &quot;%1&quot;: %2.</source>
        <translation>Die Fälligkeitszeit kann nicht in &quot;%1&quot; gespeichert werden: %2.</translation>
    </message>
</context>
<context>
    <name>core::NoteJournal</name>
    <message>
        <source>&quot;%1&quot; could not be written: %2</source>
        <translation>„%1“ konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>not a journal of Memovane</source>
        <translation>kein Journal von Memovane</translation>
    </message>
    <message>
        <source>cut short</source>
        <translation>unvollständig</translation>
    </message>
    <message>
        <source>its header is damaged</source>
        <translation>der Dateikopf ist beschädigt</translation>
    </message>
    <message>
        <source>it belongs to note %1</source>
        <translation>es gehört zu Notiz %1</translation>
    </message>
    <message>
        <source>it has bytes after its end</source>
        <translation>hinter seinem Ende folgen noch Daten</translation>
    </message>
    <message>
        <source>its checksum does not match</source>
        <translation>die Prüfsumme stimmt nicht</translation>
    </message>
    <message>
        <source>no note has this number</source>
        <translation>es gibt keine Notiz mit dieser Nummer</translation>
    </message>
    <message>
        <source>its body is not a note</source>
        <translation>sein Inhalt ist keine Notiz</translation>
    </message>
</context>
<context>
    <name>core::NoteSlots</name>
    <message>
        <source>Note %1 has just been saved on another machine, so the deleted note was not put there.</source>
        <translation>Notiz %1 wurde gerade auf einem anderen Rechner gespeichert, deshalb wurde die gelöschte Notiz nicht dort abgelegt.</translation>
    </message>
    <message>
        <source>Note %1 was changed on another machine, and that version could not be put into the archive, so nothing was written.

%2</source>
        <translation>Notiz %1 wurde auf einem anderen Rechner geändert, und diese Fassung konnte nicht ins Archiv gelegt werden. Deshalb wurde nichts geschrieben.

%2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read: %2</source>
        <translation>„%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1

Memovane leaves that file as it is.</source>
        <translation>%1

Memovane lässt diese Datei, wie sie ist.</translation>
    </message>
    <message>
        <source>Note %1 was changed on another machine as it was saved or deleted here, and that version could not be put into the archive; it is kept in the hidden file &quot;%2&quot;.

%3</source>
        <translation>Notiz %1 wurde auf einem anderen Rechner geändert, während sie hier gespeichert oder gelöscht wurde, und diese Fassung konnte nicht ins Archiv gelegt werden; sie wird in der versteckten Datei „%2“ aufbewahrt.

%3</translation>
    </message>
    <message>
        <source>Note %1 was changed outside Memovane as it was saved or deleted here, and that version could not be put into the archive; it is kept in the hidden file &quot;%2&quot;.

%3</source>
        <translation>Notiz %1 wurde außerhalb von Memovane geändert, während sie hier gespeichert oder gelöscht wurde, und diese Fassung konnte nicht ins Archiv gelegt werden; sie wird in der versteckten Datei „%2“ aufbewahrt.

%3</translation>
    </message>
    <message>
        <source>Note %1 has just been written outside Memovane, so the deleted note was not put there.</source>
        <translation>Notiz %1 wurde gerade außerhalb von Memovane geschrieben, deshalb wurde die gelöschte Notiz nicht dort abgelegt.</translation>
    </message>
    <message>
        <source>Note %1 was changed outside Memovane, and that version could not be put into the archive, so nothing was written.

%2</source>
        <translation>Notiz %1 wurde außerhalb von Memovane geändert, und diese Fassung konnte nicht ins Archiv gelegt werden. Deshalb wurde nichts geschrieben.

%2</translation>
    </message>
    <message>
        <source>&quot;%1&quot;, a version of it larger than any note, could not be moved into &quot;%2&quot;: %3</source>
        <translation>&quot;%1&quot;, eine Fassung davon, die größer ist als jede Notiz, konnte nicht nach &quot;%2&quot; verschoben werden: %3</translation>
    </message>
</context>
<context>
    <name>desktop::TrayIcon</name>
    <message>
        <source>Show Memovane</source>
        <translation>Memovane anzeigen</translation>
    </message>
    <message>
        <source>Notes from the Past</source>
        <translation>Notizen von früher</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Show All Notes</source>
        <translation>Alle Notizen zeigen</translation>
    </message>
    <message>
        <source>Hide All Notes</source>
        <translation>Alle Notizen ausblenden</translation>
    </message>
</context>
<context>
    <name>ui::ArchiveWindow</name>
    <message>
        <source>Notes from the Past</source>
        <translation>Notizen von früher</translation>
    </message>
    <message>
        <source>Empty the deleted note archive</source>
        <translation>Archiv der gelöschten Notizen leeren</translation>
    </message>
    <message>
        <source>Look for notes deleted further back in time</source>
        <translation>Früher gelöschte Notizen ansehen</translation>
    </message>
    <message>
        <source>Look for more recently deleted notes</source>
        <translation>Später gelöschte Notizen ansehen</translation>
    </message>
    <message>
        <source>Recover this deleted note</source>
        <translation>Diese gelöschte Notiz wiederherstellen</translation>
    </message>
    <message>
        <source>Exit the note recovery window</source>
        <translation>Fenster zum Wiederherstellen schließen</translation>
    </message>
    <message>
        <source>There is no record of any deleted notes</source>
        <translation>Es gibt keine gelöschten Notizen</translation>
    </message>
    <message>
        <source>Deleted note</source>
        <translation>Gelöschte Notiz</translation>
    </message>
    <message>
        <source>Select the note number in which to place the recovered note</source>
        <translation>Nummer wählen, unter der die Notiz wiederhergestellt wird</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>This note was deleted on %1</source>
        <translation>Gelöscht am %1</translation>
    </message>
    <message>
        <source>Note %1 is in use now, so the deleted note was not put there. Choose another number.</source>
        <translation>Notiz %1 ist gerade belegt, deshalb wurde die gelöschte Notiz dort nicht abgelegt. Wählen Sie eine andere Nummer.</translation>
    </message>
    <message>
        <source>The note could not be recovered into note %1.

%2</source>
        <translation>Die Notiz konnte nicht als Notiz %1 wiederhergestellt werden.

%2</translation>
    </message>
    <message>
        <source>The archive could not be emptied.

%1</source>
        <translation>Das Archiv konnte nicht geleert werden.

%1</translation>
    </message>
    <message>
        <source>Empty the whole archive</source>
        <translation>Das ganze Archiv leeren</translation>
    </message>
    <message>
        <source>Note %1</source>
        <translation>Notiz %1</translation>
    </message>
    <message>
        <source>Deleted note %1: %2</source>
        <comment>its place in the archive, newest first; the date line</comment>
        <translation>Gelöschte Notiz %1: %2</translation>
    </message>
    <message>
        <source>Looking…</source>
        <translation>Suche…</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Nicht gefunden</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <comment>the match&apos;s place among the matches; the record on show</comment>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>%1 found</source>
        <comment>how many records hold the word</comment>
        <translation>%1 gefunden</translation>
    </message>
    <message>
        <source>%1 found so far</source>
        <comment>how many records hold the word</comment>
        <translation>Bisher %1 gefunden</translation>
    </message>
    <message>
        <source>Match %1 of %2</source>
        <translation>Treffer %1 von %2</translation>
    </message>
    <message>
        <source>Match %1 of %2 so far</source>
        <translation>Treffer %1 von bisher %2</translation>
    </message>
</context>
<context>
    <name>ui::BarWindow</name>
    <message>
        <source>Memovane</source>
        <translation>Memovane</translation>
    </message>
    <message>
        <source>Recover deleted notes</source>
        <translation>Gelöschte Notizen wiederherstellen</translation>
    </message>
    <message>
        <source>Open or close notes</source>
        <translation>Notizen öffnen oder schließen</translation>
    </message>
    <message>
        <source>Shows if there is a note, and what the importance is.</source>
        <translation>Zeigt, ob es die Notiz gibt und wie wichtig sie ist.</translation>
    </message>
    <message>
        <source>These notes could not be saved:

%1

Memovane stays open so that their text is not lost. Copy it elsewhere or make room on the disk, then close Memovane again.</source>
        <translation>Diese Notizen konnten nicht gespeichert werden:

%1

Memovane bleibt geöffnet, damit ihr Text nicht verloren geht. Kopieren Sie ihn an einen anderen Ort oder schaffen Sie Platz auf dem Datenträger und beenden Sie Memovane dann noch einmal.</translation>
    </message>
    <message>
        <source>The bar&apos;s position could not be saved.

%1</source>
        <translation>Die Position der Leiste konnte nicht gespeichert werden.

%1</translation>
    </message>
    <message>
        <source>These note files could not be read:

%1

Memovane leaves them as they are: their notes cannot be opened, saved, deleted or recovered into until the files can be read and Memovane is started again.</source>
        <translation>Diese Notizdateien konnten nicht gelesen werden:

%1

Memovane lässt sie, wie sie sind: Ihre Notizen lassen sich erst öffnen, speichern, löschen oder wiederherstellen, wenn die Dateien lesbar sind und Memovane neu gestartet wurde.</translation>
    </message>
    <message>
        <source>its file cannot be read</source>
        <translation>ihre Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>saved, green importance</source>
        <translation>gespeichert, Wichtigkeit grün</translation>
    </message>
    <message>
        <source>saved, yellow importance</source>
        <translation>gespeichert, Wichtigkeit gelb</translation>
    </message>
    <message>
        <source>saved, red importance</source>
        <translation>gespeichert, Wichtigkeit rot</translation>
    </message>
    <message>
        <source>saved, blue importance</source>
        <translation>gespeichert, Wichtigkeit blau</translation>
    </message>
    <message>
        <source>saved</source>
        <translation>gespeichert</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>%1, open</source>
        <comment>what a slot holds, and its note&apos;s window is open</comment>
        <translation>%1, geöffnet</translation>
    </message>
    <message>
        <source>Note %1, %2</source>
        <comment>a note&apos;s number, and what its slot holds</comment>
        <translation>Notiz %1, %2</translation>
    </message>
    <message>
        <source>Note %1 light, %2</source>
        <translation>Anzeige für Notiz %1, %2</translation>
    </message>
    <message>
        <source>Memovane: click to show the bar</source>
        <translation>Memovane: ein Klick zeigt die Leiste</translation>
    </message>
    <message>
        <source>Changed on another machine: %1</source>
        <comment>the note&apos;s number and what its slot holds</comment>
        <translation>Auf einem anderen Rechner geändert: %1</translation>
    </message>
    <message>
        <source>Changed outside Memovane: %1</source>
        <comment>the note&apos;s number and what its slot holds</comment>
        <translation>Außerhalb von Memovane geändert: %1</translation>
    </message>
    <message>
        <source>%1, unsaved changes</source>
        <comment>an open note whose window holds changes it has not saved</comment>
        <translation>%1, ungesicherte Änderungen</translation>
    </message>
    <message>
        <source>Note %1 stays open: what you typed in it could not be put into the archive of deleted notes.

%2

Save the note to keep what you typed.</source>
        <translation>Notiz %1 bleibt geöffnet: Was Sie darin eingegeben haben, konnte nicht in das Archiv gelöschter Notizen aufgenommen werden.

%2

Speichern Sie die Notiz, um das Eingegebene zu behalten.</translation>
    </message>
    <message>
        <source>Due now: %1</source>
        <comment>the note&apos;s number and what its slot holds</comment>
        <translation>Jetzt fällig: %1</translation>
    </message>
    <message>
        <source>%1, due</source>
        <comment>a note whose due time came and that was not looked at since</comment>
        <translation>%1, fällig</translation>
    </message>
    <message>
        <source>%1, put away</source>
        <comment>an open note whose window is out of sight with the others</comment>
        <translation>%1, weggeräumt</translation>
    </message>
    <message>
        <source>Every open note is put away</source>
        <translation>Alle offenen Notizen sind weggeräumt</translation>
    </message>
    <message>
        <source>The notes put away are back</source>
        <translation>Die weggeräumten Notizen sind zurück</translation>
    </message>
    <message>
        <source>%1, holds the word you look for</source>
        <comment>a note marked by the find field</comment>
        <translation>%1, enthält das gesuchte Wort</translation>
    </message>
    <message>
        <source>In no note</source>
        <translation>In keiner Notiz</translation>
    </message>
    <message>
        <source>In note %1</source>
        <comment>the number of the note that holds the word</comment>
        <translation>In Notiz %1</translation>
    </message>
    <message>
        <source>In notes %1</source>
        <comment>the numbers of the notes that hold the word</comment>
        <translation>In den Notizen %1</translation>
    </message>
    <message>
        <source>Note %1 opened</source>
        <comment>a note that holds the word</comment>
        <translation>Notiz %1 geöffnet</translation>
    </message>
</context>
<context>
    <name>ui::DueDialog</name>
    <message>
        <source>Due time of note %1</source>
        <translation>Fälligkeitszeit von Notiz %1</translation>
    </message>
    <message>
        <source>At this time note %1 comes forward, also when it is closed:</source>
        <translation>Zu dieser Zeit erscheint Notiz %1 im Vordergrund, auch wenn sie geschlossen ist:</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Setzen</translation>
    </message>
    <message>
        <source>Clear due time</source>
        <translation>Fälligkeitszeit löschen</translation>
    </message>
</context>
<context>
    <name>ui::FailureNotice</name>
    <message>
        <source>Memovane</source>
        <translation>Memovane</translation>
    </message>
</context>
<context>
    <name>ui::FindPopup</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Enter or F3: the next match; Shift+Enter or Shift+F3: the previous one; Escape: close</source>
        <translation>Eingabe oder F3: nächster Treffer; Umschalt+Eingabe oder Umschalt+F3: vorheriger; Escape: schließen</translation>
    </message>
</context>
<context>
    <name>ui::NoteChoices</name>
    <message>
        <source>Select the importance of the note.  Red or Yellow will automatically show the note.</source>
        <translation>Wichtigkeit der Notiz wählen. Bei Rot oder Gelb wird die Notiz von selbst angezeigt.</translation>
    </message>
    <message>
        <source>Delete?</source>
        <translation>Löschen?</translation>
    </message>
    <message>
        <source>Email this note</source>
        <translation>Diese Notiz per E-Mail senden</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rosa</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Lila</translation>
    </message>
    <message>
        <source>Turquoise</source>
        <translation>Türkis</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>S</source>
        <translation>K</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>L</source>
        <translation>G</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
</context>
<context>
    <name>ui::NoteDue</name>
    <message>
        <source>Set due time…</source>
        <translation>Fälligkeitszeit setzen…</translation>
    </message>
    <message>
        <source>Clear due time</source>
        <translation>Fälligkeitszeit löschen</translation>
    </message>
    <message>
        <source>The due time could not be cleared.

%1</source>
        <translation>Die Fälligkeitszeit konnte nicht gelöscht werden.

%1</translation>
    </message>
    <message>
        <source>The due time could not be set.

%1</source>
        <translation>Die Fälligkeitszeit konnte nicht gesetzt werden.

%1</translation>
    </message>
</context>
<context>
    <name>ui::NoteWindow</name>
    <message>
        <source>Select the background color of this note</source>
        <translation>Hintergrundfarbe dieser Notiz wählen</translation>
    </message>
    <message>
        <source>Select the size of this note</source>
        <translation>Größe dieser Notiz wählen</translation>
    </message>
    <message>
        <source>Click and hold to move this note</source>
        <translation>Klicken und festhalten, um diese Notiz zu verschieben</translation>
    </message>
    <message>
        <source>Delete this note</source>
        <translation>Diese Notiz löschen</translation>
    </message>
    <message>
        <source>Save this note</source>
        <translation>Diese Notiz speichern</translation>
    </message>
    <message>
        <source>Note %1</source>
        <translation>Notiz %1</translation>
    </message>
    <message>
        <source>Note %1 could not be saved.

%2

The note stays open, so nothing you typed is lost.</source>
        <translation>Notiz %1 konnte nicht gespeichert werden.

%2

Die Notiz bleibt geöffnet, damit nichts von dem verloren geht, was Sie geschrieben haben.</translation>
    </message>
    <message>
        <source>Note %1 could not be deleted.

%2

The note stays as it was.</source>
        <translation>Notiz %1 konnte nicht gelöscht werden.

%2

Die Notiz bleibt unverändert.</translation>
    </message>
    <message>
        <source>Note Copied to Clipboard</source>
        <translation>Notiz in die Zwischenablage kopiert</translation>
    </message>
    <message>
        <source>Memovane has copied the text of this note onto the clipboard.  Now, go to your email program and paste it into a new message.</source>
        <translation>Memovane hat den Text dieser Notiz in die Zwischenablage kopiert. Öffnen Sie jetzt Ihr E-Mail-Programm und fügen Sie ihn in eine neue Nachricht ein.</translation>
    </message>
    <message>
        <source>Memovane has copied the text of this note onto the Windows Clipboard.  Now, go to your email program and paste it into a new message.</source>
        <translation>Memovane hat den Text dieser Notiz in die Zwischenablage kopiert. Öffnen Sie jetzt Ihr E-Mail-Programm und fügen Sie ihn in eine neue Nachricht ein.</translation>
    </message>
    <message>
        <source>Note %1 was changed on another machine since you opened it. That version is in the archive of deleted notes (the bar&apos;s archive button), so nothing is lost.</source>
        <translation>Notiz %1 wurde auf einem anderen Rechner geändert, seit Sie sie geöffnet haben. Diese Fassung liegt im Archiv der gelöschten Notizen (Archivknopf der Leiste), es geht also nichts verloren.</translation>
    </message>
    <message>
        <source>Note %1 was changed on another machine since you opened it. That version is in the archive of deleted notes (the bar&apos;s archive button), so nothing is lost; this note now holds what you saved.</source>
        <translation>Notiz %1 wurde auf einem anderen Rechner geändert, seit Sie sie geöffnet haben. Diese Fassung liegt im Archiv der gelöschten Notizen (Archivknopf der Leiste), es geht also nichts verloren; die Notiz enthält jetzt, was Sie gespeichert haben.</translation>
    </message>
    <message>
        <source>Memovane</source>
        <translation>Memovane</translation>
    </message>
    <message>
        <source>What you typed here is not yet safe from a crash: it cannot be written to the disk. Memovane keeps trying; saving the note keeps it safe.</source>
        <translation>Was Sie hier getippt haben, ist noch nicht vor einem Absturz sicher: Es lässt sich nicht auf den Datenträger schreiben. Memovane versucht es weiter; wenn Sie die Notiz speichern, ist es sicher.</translation>
    </message>
    <message>
        <source>Note %1 was deleted on another machine; the archive of deleted notes there holds it. What you see here stays open: save it to keep it as a note again.</source>
        <translation>Notiz %1 wurde auf einem anderen Rechner gelöscht; das Archiv der gelöschten Notizen dort enthält sie. Was Sie hier sehen, bleibt geöffnet: Speichern Sie es, um es wieder als Notiz zu behalten.</translation>
    </message>
    <message>
        <source>Note %1 was changed outside Memovane since you opened it. That version is in the archive of deleted notes (the bar&apos;s archive button), so nothing is lost.</source>
        <translation>Notiz %1 wurde außerhalb von Memovane geändert, seit Sie sie geöffnet haben. Diese Fassung liegt im Archiv der gelöschten Notizen (Archivknopf der Leiste), es geht also nichts verloren.</translation>
    </message>
    <message>
        <source>Note %1 was changed outside Memovane since you opened it. That version is in the archive of deleted notes (the bar&apos;s archive button), so nothing is lost; this note now holds what you saved.</source>
        <translation>Notiz %1 wurde außerhalb von Memovane geändert, seit Sie sie geöffnet haben. Diese Fassung liegt im Archiv der gelöschten Notizen (Archivknopf der Leiste), es geht also nichts verloren; die Notiz enthält jetzt, was Sie gespeichert haben.</translation>
    </message>
    <message>
        <source>The file of note %1 was removed outside Memovane. What you see here stays open: save it to keep it as a note again.</source>
        <translation>Die Datei von Notiz %1 wurde außerhalb von Memovane entfernt. Was Sie hier sehen, bleibt geöffnet: Speichern Sie es, um es wieder als Notiz zu behalten.</translation>
    </message>
    <message>
        <source>Memovane has handed this note to your email program, but cannot tell whether a new message opened.  In case none did, it has also copied the text of this note onto the Windows Clipboard: go to your email program and paste it into a new message.</source>
        <translation>Memovane hat diese Notiz an Ihr E-Mail-Programm übergeben, kann aber nicht feststellen, ob sich eine neue Nachricht geöffnet hat. Falls nicht: Memovane hat den Text dieser Notiz auch in die Windows-Zwischenablage kopiert. Öffnen Sie Ihr E-Mail-Programm und fügen Sie ihn in eine neue Nachricht ein.</translation>
    </message>
    <message>
        <source>Memovane has handed this note to your email program, but cannot tell whether a new message opened.  In case none did, it has also copied the text of this note onto the clipboard: go to your email program and paste it into a new message.</source>
        <translation>Memovane hat diese Notiz an Ihr E-Mail-Programm übergeben, kann aber nicht feststellen, ob sich eine neue Nachricht geöffnet hat. Falls nicht: Memovane hat den Text dieser Notiz auch in die Zwischenablage kopiert. Öffnen Sie Ihr E-Mail-Programm und fügen Sie ihn in eine neue Nachricht ein.</translation>
    </message>
    <message>
        <source>A version of note %1 larger than any note came in as it was written. It is kept whole in &quot;%2&quot;, where no sync tool removes it.</source>
        <translation>Während Notiz %1 geschrieben wurde, kam eine Fassung von ihr an, die größer ist als jede Notiz. Sie wird vollständig in &quot;%2&quot; aufbewahrt, wo kein Synchronisierungsprogramm sie entfernt.</translation>
    </message>
</context>
<context>
    <name>ui::SplashScreen</name>
    <message>
        <source>Memovane</source>
        <translation>Memovane</translation>
    </message>
    <message>
        <source>Version %1.%2.%3</source>
        <translation>Version %1.%2.%3</translation>
    </message>
    <message>
        <source>Sticky notes on top</source>
        <translation>Haftnotizen obenauf</translation>
    </message>
    <message>
        <source>Linux (X11 and XWayland)</source>
        <translation>Linux (X11 und XWayland)</translation>
    </message>
    <message>
        <source>Windows 95, 98, ME, 2000, XP, and Vista</source>
        <translation>Windows 95, 98, ME, 2000, XP und Vista</translation>
    </message>
    <message>
        <source>Copyright © %1</source>
        <translation>Copyright © %1</translation>
    </message>
    <message>
        <source>Made by the Memovane team</source>
        <translation>Vom Memovane-Team</translation>
    </message>
    <message>
        <source>This program is protected by copyright law.</source>
        <translation>Dieses Programm ist urheberrechtlich geschützt.</translation>
    </message>
    <message>
        <source>Standard edition</source>
        <translation>Standardausgabe</translation>
    </message>
</context>
</TS>
