<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>ArchiveMerge</name>
    <message>
        <source>Another version of the archive came in while it was written, and it is damaged, so it was kept as it is, in the hidden file &quot;.Memovane Archive.txt.saving&quot;.</source>
        <translation>Une autre version de l’archive est arrivée pendant son écriture, et elle est endommagée&#xa0;; elle a donc été conservée telle quelle, dans le fichier caché «&#xa0;.Memovane Archive.txt.saving&#xa0;».</translation>
    </message>
</context>
<context>
    <name>AtomicFile</name>
    <message>
        <source>&quot;%1&quot; could not be saved: %2</source>
        <translation>«&#xa0;%1&#xa0;» n’a pas pu être enregistré&#xa0;: %2</translation>
    </message>
    <message>
        <source>it is a link that another user made</source>
        <translation>c’est un lien créé par un autre utilisateur</translation>
    </message>
    <message>
        <source>the hidden temporary &quot;%1&quot; is in the way (%2): %3</source>
        <translation>le fichier temporaire caché «&#xa0;%1&#xa0;» bloque la place (%2)&#xa0;: %3</translation>
    </message>
    <message>
        <source>a folder of that name</source>
        <translation>un dossier du même nom</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>pas un fichier</translation>
    </message>
    <message>
        <source>the hidden temporary &quot;%1&quot; cannot be made: %2</source>
        <translation>le fichier temporaire caché «&#xa0;%1&#xa0;» ne peut pas être créé&#xa0;: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be deleted: %2</source>
        <translation>«&#xa0;%1&#xa0;» n’a pas pu être supprimé&#xa0;: %2</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>c’est un dossier, pas un fichier</translation>
    </message>
    <message>
        <source>it is a pipe, not a file</source>
        <translation>c’est un tube, pas un fichier</translation>
    </message>
    <message>
        <source>it is a device, not a file</source>
        <translation>c’est un périphérique, pas un fichier</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>ce n’est pas un fichier</translation>
    </message>
    <message>
        <source>it is larger than %1 MB, more than any note</source>
        <translation>il dépasse %1 Mo, plus que n’importe quelle note</translation>
    </message>
    <message>
        <source>the text is larger than %1 MB, more than a note can hold</source>
        <translation>le texte dépasse %1 Mo, plus qu’une note ne peut contenir</translation>
    </message>
    <message>
        <source>it kept changing while it was written; the version it replaced is kept in &quot;%1&quot;</source>
        <translation>il n’a cessé de changer pendant son écriture&#xa0;; la version qu’il a remplacée est conservée dans «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>the version it moved away is kept in the hidden &quot;%1&quot;</source>
        <translation>la version qu’il a écartée est conservée dans le fichier caché «&#xa0;%1&#xa0;»</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>&quot;%1&quot; after %2 is not understood: give one command at a time.</source>
        <translation>« %1 » après %2 n’est pas compris : donnez une seule commande à la fois.</translation>
    </message>
    <message>
        <source>%1 takes no value.</source>
        <translation>%1 ne prend pas de valeur.</translation>
    </message>
    <message>
        <source>%1 needs the number of a note, from 1 to 20.</source>
        <translation>%1 demande le numéro d’une note, de 1 à 20.</translation>
    </message>
    <message>
        <source>%1 takes the number of a note, from 1 to 20, not &quot;%2&quot;.</source>
        <translation>%1 prend le numéro d’une note, de 1 à 20, et non « %2 ».</translation>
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
        <translation>Utilisation : memovane [TEXTE]
              memovane COMMANDE
Des notes adhésives qui flottent au-dessus des autres fenêtres.

Sans argument, la barre reste affichée. Avec un argument TEXTE quelconque, elle
se masque d&apos;elle-même et revient quand le pointeur passe sur son icône dans la
zone de notification. Un nombre de 1 à 20 au début de TEXTE fixe combien de
secondes la barre attend le pointeur avant de se masquer (4 par défaut).

Une COMMANDE va au Memovane qui tourne avec les mêmes notes ; si aucun ne
tourne, Memovane démarre (sans masquage) et l&apos;exécute lui-même :
  --open N        ouvrir la note N (1 à 20), le clavier dedans
  --new [TEXTE]   ouvrir la première note libre, avec TEXTE (- pour le texte
                  du presse-papiers)
  --show          afficher la barre avec le clavier, même quand elle est masquée
  --hide-notes    ranger toutes les notes ouvertes, saisie non enregistrée comprise
  --show-notes    les faire revenir
  --toggle-notes  l&apos;un ou l&apos;autre
  --find MOT      afficher la barre et chercher MOT dans les notes : les numéros
                  de celles qui le contiennent sont marqués, et Entrée les ouvre
                  l’une après l’autre

  --help     afficher cette aide et terminer
  --version  afficher la version et terminer

Fichiers : les notes, les options, l&apos;archive et les heures d&apos;échéance sont de
simples fichiers texte (&quot;Memovane 1.txt&quot; ... &quot;Memovane 20.txt&quot;,
&quot;Memovane Options.txt&quot;, &quot;Memovane Archive.txt&quot;, &quot;Memovane Due.txt&quot;). Une copie
installée les range dans
$XDG_DATA_HOME/memovane (~/.local/share/memovane) ; toute autre copie dans son
propre dossier si elle peut y écrire, sinon là aussi.
Si MEMOVANE_DATA_DIR est défini, il désigne le dossier à utiliser à la place.
</translation>
    </message>
    <message>
        <source>%1 needs a word to find.</source>
        <translation>%1 demande un mot à chercher.</translation>
    </message>
</context>
<context>
    <name>ConflictCopies</name>
    <message>
        <source>&quot;%1&quot; is a copy that a sync tool made of a note or of the archive, but its name cannot be read (%2), so it was not taken in. Rename it.</source>
        <translation>«&#xa0;%1&#xa0;» est une copie qu’un outil de synchronisation a faite d’une note ou des archives, mais son nom ne peut pas être lu (%2)&#xa0;; elle n’a donc pas été reprise. Renommez-la.</translation>
    </message>
    <message>
        <source>It is left as it is.</source>
        <translation>Il est laissé tel quel.</translation>
    </message>
    <message>
        <source>It was moved to &quot;%1&quot;, where no sync tool takes it for a conflict copy and removes it.</source>
        <translation>Le fichier a été déplacé vers «&#xa0;%1&#xa0;», où aucun outil de synchronisation ne le prend pour une copie de conflit ni ne le supprime.</translation>
    </message>
    <message>
        <source>The same version is kept in &quot;%1&quot;.</source>
        <translation>La même version est conservée dans «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>It could not be moved into &quot;%1&quot; (%2), so it is left as it is, where the sync tool may remove it once more copies of that file come.</source>
        <translation>Le fichier n’a pas pu être déplacé vers «&#xa0;%1&#xa0;» (%2)&#xa0;; il est donc laissé tel quel, là où l’outil de synchronisation peut le supprimer dès que d’autres copies de ce fichier arrivent.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read (%2), so the notes deleted on another machine, in &quot;%3&quot;, were not put into it.</source>
        <translation>«&#xa0;%1&#xa0;» ne peut pas être lu (%2)&#xa0;; les notes supprimées sur un autre ordinateur, dans «&#xa0;%3&#xa0;», n’y ont donc pas été placées.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds notes deleted on another machine, but it cannot be read (%2).</source>
        <translation>«&#xa0;%1&#xa0;» contient des notes supprimées sur un autre ordinateur, mais ne peut pas être lu (%2).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds notes deleted on another machine, but it is damaged. Its notes can be read in any text editor.</source>
        <translation>«&#xa0;%1&#xa0;» contient des notes supprimées sur un autre ordinateur, mais il est endommagé. Ses notes peuvent être lues dans n’importe quel éditeur de texte.</translation>
    </message>
    <message>
        <source>Note %1 was also saved on another machine, in &quot;%2&quot;, which cannot be read (%3).</source>
        <translation>La note %1 a aussi été enregistrée sur un autre ordinateur, dans «&#xa0;%2&#xa0;», qui ne peut pas être lu (%3).</translation>
    </message>
    <message>
        <source>Note %1 was also saved on another machine, but the archive &quot;%2&quot; cannot be read (%3).</source>
        <translation>La note %1 a aussi été enregistrée sur un autre ordinateur, mais l’archive «&#xa0;%2&#xa0;» ne peut pas être lue (%3).</translation>
    </message>
    <message>
        <source>Note %1 was also saved on another machine, and that version could not be put into the archive: %2</source>
        <translation>La note %1 a aussi été enregistrée sur un autre ordinateur, et cette version n’a pas pu être placée dans les archives&#xa0;: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds due times of notes set on another machine, but it cannot be read (%2).</source>
        <translation>&quot;%1&quot; contient des heures d’échéance de notes fixées sur une autre machine, mais il ne peut pas être lu (%2).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read (%2), so the due times set on another machine, in &quot;%3&quot;, were not put into it.</source>
        <translation>&quot;%1&quot; ne peut pas être lu (%2) : les heures d’échéance fixées sur une autre machine, dans &quot;%3&quot;, n’y ont pas été reprises.</translation>
    </message>
</context>
<context>
    <name>ConflictNotice</name>
    <message>
        <source>Note %1 was saved on this machine and on another one at the same moment. One version is the note now; the other is in the archive of deleted notes (the bar&apos;s archive button), dated %2.</source>
        <translation>La note %1 a été enregistrée au même moment sur cet ordinateur et sur un autre. L’une des versions est maintenant la note&#xa0;; l’autre se trouve dans les archives des notes supprimées (bouton d’archives de la barre), datée du %2.</translation>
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
        <translation>Memovane est installé&#xa0;: il range donc désormais vos notes dans votre dossier de données, «&#xa0;%1&#xa0;». Les notes qu’il rangeait à côté du programme, dans «&#xa0;%2&#xa0;», y ont été déplacées.</translation>
    </message>
    <message>
        <source>These could not be moved and are still beside the program:

%1</source>
        <translation>Ces fichiers n’ont pas pu être déplacés et se trouvent toujours à côté du programme&#xa0;:

%1</translation>
    </message>
    <message>
        <source>Set MEMOVANE_DATA_DIR to a folder of your own that only you can write to, and start Memovane again.</source>
        <translation>Définissez MEMOVANE_DATA_DIR sur un dossier à vous, où vous seul pouvez écrire, puis relancez Memovane.</translation>
    </message>
    <message>
        <source>Create the folder, open to you alone (mkdir -m 700 &quot;%1&quot;), or set MEMOVANE_DATA_DIR to a folder of your own, and start Memovane again.</source>
        <translation>Créez le dossier, accessible à vous seul (mkdir -m 700 «&#xa0;%1&#xa0;»), ou définissez MEMOVANE_DATA_DIR sur un dossier à vous, puis relancez Memovane.</translation>
    </message>
    <message>
        <source>Memovane cannot keep its notes in &quot;%1&quot;: it is not a folder.</source>
        <translation>Memovane ne peut pas ranger ses notes dans «&#xa0;%1&#xa0;»&#xa0;: ce n’est pas un dossier.</translation>
    </message>
    <message>
        <source>The data folder &quot;%1&quot; named by MEMOVANE_DATA_DIR belongs to another user, who could change or replace your notes there.</source>
        <translation>Le dossier de données «&#xa0;%1&#xa0;» désigné par MEMOVANE_DATA_DIR appartient à un autre utilisateur, qui pourrait y modifier ou remplacer vos notes.</translation>
    </message>
    <message>
        <source>Other users can write to the data folder &quot;%1&quot; named by MEMOVANE_DATA_DIR, so they could change or replace your notes there.</source>
        <translation>D’autres utilisateurs peuvent écrire dans le dossier de données «&#xa0;%1&#xa0;» désigné par MEMOVANE_DATA_DIR&#xa0;: ils pourraient y modifier ou remplacer vos notes.</translation>
    </message>
    <message>
        <source>Memovane cannot write to its data folder &quot;%1&quot;: %2.</source>
        <translation>Memovane ne peut pas écrire dans son dossier de données «&#xa0;%1&#xa0;»&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Memovane cannot use its data folder &quot;%1&quot;: %2.</source>
        <translation>Memovane ne peut pas utiliser son dossier de données «&#xa0;%1&#xa0;»&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The data folder &quot;%1&quot; does not exist, and Memovane does not create it inside &quot;%2&quot;, where other users can write.</source>
        <translation>Le dossier de données «&#xa0;%1&#xa0;» n’existe pas, et Memovane ne le crée pas dans «&#xa0;%2&#xa0;», où d’autres utilisateurs peuvent écrire.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be created: a file of that name is in the way.</source>
        <translation>Le dossier «&#xa0;%1&#xa0;» ne peut pas être créé&#xa0;: un fichier du même nom occupe la place.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be created: %2.</source>
        <translation>Le dossier «&#xa0;%1&#xa0;» ne peut pas être créé&#xa0;: %2.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be created.</source>
        <translation>Le dossier «&#xa0;%1&#xa0;» ne peut pas être créé.</translation>
    </message>
    <message>
        <source>another copy of Memovane works on &quot;%1&quot;; close it and start Memovane again</source>
        <translation>une autre copie de Memovane travaille sur «&#xa0;%1&#xa0;»&#xa0;; fermez-la et relancez Memovane</translation>
    </message>
    <message>
        <source>Memovane is installed, so it now keeps your notes in your data folder, &quot;%1&quot;. The notes it had kept beside the program, in &quot;%2&quot;, were not moved there: %3.</source>
        <translation>Memovane est installé&#xa0;: il garde donc désormais vos notes dans votre dossier de données, «&#xa0;%1&#xa0;». Les notes qu’il gardait à côté du programme, dans «&#xa0;%2&#xa0;», n’y ont pas été déplacées&#xa0;: %3.</translation>
    </message>
    <message>
        <source>Create the folder &quot;%1&quot;, or set MEMOVANE_DATA_DIR to a folder of your own, and start Memovane again.</source>
        <translation>Créez le dossier «&#xa0;%1&#xa0;», ou définissez MEMOVANE_DATA_DIR sur un dossier à vous, puis relancez Memovane.</translation>
    </message>
    <message>
        <source>The data folder&apos;s name, from %1 (&quot;%2&quot;), is not UTF-8 text, so Memovane would find another folder under it than the one you named.

Rename the folder, or name another one, and start Memovane again.</source>
        <translation>Le nom du dossier de données, tiré de %1 («&#xa0;%2&#xa0;»), n’est pas du texte UTF-8&#xa0;: Memovane trouverait sous ce nom un autre dossier que celui que vous avez indiqué.

Renommez le dossier, ou indiquez-en un autre, puis relancez Memovane.</translation>
    </message>
    <message>
        <source>Memovane is installed, so it now keeps your notes in your data folder, &quot;%1&quot;. That folder holds notes already, so the notes it had kept beside the program, in &quot;%2&quot;, stay there and are not shown.</source>
        <translation>Memovane est installé : il conserve donc désormais vos notes dans votre dossier de données, &quot;%1&quot;. Ce dossier contient déjà des notes ; celles qu’il conservait à côté du programme, dans &quot;%2&quot;, y restent et ne sont pas affichées.</translation>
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
        <translation>Notes autocollantes</translation>
    </message>
    <message>
        <source>Keep up to 20 notes on the desktop, above other windows</source>
        <comment>Comment</comment>
        <translation>Jusqu’à 20 notes sur le bureau, au-dessus des autres fenêtres</translation>
    </message>
    <message>
        <source>New Note</source>
        <comment>Name of the action that opens the first free note</comment>
        <translation>Nouvelle note</translation>
    </message>
    <message>
        <source>Show Bar</source>
        <comment>Name of the action that shows the bar</comment>
        <translation>Afficher la barre</translation>
    </message>
    <message>
        <source>Hide or Show Notes</source>
        <comment>Name of the action that puts every note away or back</comment>
        <translation>Masquer ou afficher les notes</translation>
    </message>
</context>
<context>
    <name>DueFile</name>
    <message>
        <source>it has fewer than four parts</source>
        <translation>elle a moins de quatre parties</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no note&apos;s number</source>
        <translation>&quot;%1&quot; n’est le numéro d’aucune note</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no time</source>
        <translation>&quot;%1&quot; n’est pas une heure</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no machine&apos;s id</source>
        <translation>&quot;%1&quot; n’est l’identifiant d’aucune machine</translation>
    </message>
    <message>
        <source>it holds bytes that are no text of this file</source>
        <translation>il contient des octets qui ne sont pas du texte de ce fichier</translation>
    </message>
    <message>
        <source>line %1 cannot be read: %2</source>
        <translation>la ligne %1 ne peut pas être lue : %2</translation>
    </message>
</context>
<context>
    <name>FolderLock</name>
    <message>
        <source>the folder &quot;%1&quot; cannot be opened: %2</source>
        <translation>le dossier «&#xa0;%1&#xa0;» ne peut pas être ouvert&#xa0;: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a link, not a file</source>
        <translation>«&#xa0;%1&#xa0;» est un lien, pas un fichier</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened: %2</source>
        <translation>«&#xa0;%1&#xa0;» ne peut pas être ouvert&#xa0;: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file</source>
        <translation>«&#xa0;%1&#xa0;» n’est pas un fichier</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be locked: %2</source>
        <translation>«&#xa0;%1&#xa0;» ne peut pas être verrouillé&#xa0;: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is replaced again and again</source>
        <translation>«&#xa0;%1&#xa0;» est remplacé sans cesse</translation>
    </message>
    <message>
        <source>there is no data folder</source>
        <translation>il n’y a pas de dossier de données</translation>
    </message>
    <message>
        <source>another copy locked the file that took its place</source>
        <translation>une autre copie a verrouillé le fichier qui a pris sa place</translation>
    </message>
</context>
<context>
    <name>FolderWatcher</name>
    <message>
        <source>Memovane cannot watch its data folder &quot;%1&quot; (%2): notes changed there by another machine or program show only once Memovane is started again.</source>
        <translation>Memovane ne peut pas surveiller son dossier de données &quot;%1&quot; (%2) : les notes qu’une autre machine ou un autre programme y modifie n’apparaissent qu’au prochain démarrage de Memovane.</translation>
    </message>
</context>
<context>
    <name>JournalRestore</name>
    <message>
        <source>Memovane did not close properly last time. These notes were brought back with what you had typed, but they are not saved yet: %1.</source>
        <translation>Memovane ne s’est pas fermé correctement la dernière fois. Ces notes ont été rétablies avec ce que vous aviez tapé, mais elles ne sont pas encore enregistrées&#xa0;: %1.</translation>
    </message>
    <message>
        <source>Memovane did not close properly last time.</source>
        <translation>Memovane ne s’est pas fermé correctement la dernière fois.</translation>
    </message>
    <message>
        <source>These journals of unsaved typing could not be read, and were kept as they are:

%1</source>
        <translation>Ces journaux de saisie non enregistrée n’ont pas pu être lus et ont été conservés tels quels&#xa0;:

%1</translation>
    </message>
    <message>
        <source>Memovane</source>
        <translation>Memovane</translation>
    </message>
    <message>
        <source>These notes were brought back with unsaved typing found in the data folder, where an older version of Memovane kept it, or where it came from another machine through the shared folder: %1. They are not saved until you save them; that typing is now kept on this machine only.</source>
        <translation>Ces notes ont été rétablies avec une saisie non enregistrée trouvée dans le dossier de données, où une ancienne version de Memovane la conservait, ou bien où elle est arrivée d’un autre ordinateur par le dossier partagé&#xa0;: %1. Elles ne sont pas enregistrées tant que vous ne les enregistrez pas&#xa0;; cette saisie n’est plus conservée que sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Unsaved typing found in the data folder, for notes that were brought back already, was moved out of it, to:

%1</source>
        <translation>Une saisie non enregistrée trouvée dans le dossier de données, pour des notes déjà rétablies, a été déplacée hors de ce dossier, vers&#xa0;:

%1</translation>
    </message>
    <message>
        <source>These files of unsaved typing could not be moved, renamed, removed or written to the disk, and stay as they are:

%1</source>
        <translation>Ces fichiers de saisie non enregistrée n’ont pu être ni déplacés, ni renommés, ni supprimés, ni écrits sur le disque, et restent tels quels&#xa0;:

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
        <translation>Memovane est déjà lancé et se masque de lui-même. Pour afficher la barre, placez le pointeur de la souris sur la note jaune de la zone de notification.</translation>
    </message>
    <message>
        <source>Memovane is already running with these notes, but it does not answer. Find its bar or close it, then start Memovane again.</source>
        <translation>Memovane est déjà lancé avec ces notes, mais ne répond pas. Retrouvez sa barre ou fermez-le, puis relancez Memovane.</translation>
    </message>
    <message>
        <source>The lock file &quot;%1&quot; of the data folder was removed or replaced while Memovane ran; it is locked again.</source>
        <translation>Le fichier de verrou «&#xa0;%1&#xa0;» du dossier de données a été supprimé ou remplacé pendant que Memovane tournait&#xa0;; il est de nouveau verrouillé.</translation>
    </message>
    <message>
        <source>The lock file &quot;%1&quot; of the data folder was replaced while Memovane ran, and it cannot be locked again (%2): another copy may work on the same notes.</source>
        <translation>Le fichier de verrou «&#xa0;%1&#xa0;» du dossier de données a été remplacé pendant que Memovane tournait, et il ne peut pas être verrouillé de nouveau (%2)&#xa0;: une autre copie travaille peut-être sur les mêmes notes.</translation>
    </message>
    <message>
        <source>Memovane cannot lock its data folder &quot;%1&quot;, so it cannot make sure that no other copy works on the same notes: %2.

Memovane ends without changing anything.</source>
        <translation>Memovane ne peut pas verrouiller son dossier de données «&#xa0;%1&#xa0;» et ne peut donc pas s’assurer qu’aucune autre copie ne travaille sur les mêmes notes&#xa0;: %2.

Memovane se ferme sans rien modifier.</translation>
    </message>
    <message>
        <source>Memovane cannot start, because it cannot open what it needs: %1.

Close other programs, or raise the limit of open files, and start Memovane again.</source>
        <translation>Memovane ne peut pas démarrer, car il ne peut pas ouvrir ce dont il a besoin&#xa0;: %1.

Fermez d’autres programmes, ou relevez la limite de fichiers ouverts, puis relancez Memovane.</translation>
    </message>
    <message>
        <source>Memovane cannot keep what you type safe from a crash until it is saved: %1</source>
        <translation>Memovane ne peut pas protéger ce que vous tapez d’un plantage tant que ce n’est pas enregistré : %1</translation>
    </message>
    <message>
        <source>Memovane cannot wait for later starts at &quot;%1&quot; (%2): starting Memovane again cannot bring this bar forward, and says that it does not answer.</source>
        <translation>Memovane ne peut pas attendre les démarrages suivants à &quot;%1&quot; (%2) : démarrer Memovane à nouveau ne peut pas ramener cette barre au premier plan et indique qu’elle ne répond pas.</translation>
    </message>
    <message>
        <source>It was asked to bring its bar forward instead.</source>
        <translation>Il lui a été demandé d’afficher sa barre à la place.</translation>
    </message>
    <message>
        <source>Its bar is hidden: to show it, move your mouse pointer over the yellow note shown in the system tray.</source>
        <translation>Sa barre est masquée : pour l’afficher, passez le pointeur de la souris sur la note jaune de la zone de notification.</translation>
    </message>
    <message>
        <source>The copy of Memovane that is running is older and does not know this command. %1 Close it and start Memovane again to use the command.</source>
        <translation>Le Memovane en cours d’exécution est plus ancien et ne connaît pas cette commande. %1 Fermez-le et relancez Memovane pour utiliser la commande.</translation>
    </message>
    <message>
        <source>The text is too long to hand to Memovane: a command takes at most %1 bytes.</source>
        <translation>Le texte est trop long pour être transmis à Memovane : une commande prend au plus %1 octets.</translation>
    </message>
    <message>
        <source>All 20 notes hold a note or are open: there is no free note for a new one. Delete a note, then try again.</source>
        <translation>Les 20 notes sont occupées ou ouvertes : aucune n’est libre pour une nouvelle. Supprimez une note, puis réessayez.</translation>
    </message>
</context>
<context>
    <name>core::DueTimes</name>
    <message>
        <source>The due times of the notes cannot be read from &quot;%1&quot;: %2. No note comes forward at its time until the file is readable again.</source>
        <translation>Les heures d’échéance des notes ne peuvent pas être lues dans &quot;%1&quot; : %2. Aucune note ne vient au premier plan à son heure tant que le fichier n’est pas de nouveau lisible.</translation>
    </message>
    <message>
        <source>The due times of the notes in &quot;%1&quot; are damaged (%2). The file was moved to &quot;%3&quot;; set again the times it held.</source>
        <translation>Les heures d’échéance des notes dans &quot;%1&quot; sont endommagées (%2). Le fichier a été déplacé vers &quot;%3&quot; ; fixez de nouveau les heures qu’il contenait.</translation>
    </message>
    <message>
        <source>The due times of the notes in &quot;%1&quot; are damaged (%2), and the file could not be moved aside (%3): no due time can be set until it is removed.</source>
        <translation>Les heures d’échéance des notes dans &quot;%1&quot; sont endommagées (%2), et le fichier n’a pas pu être mis de côté (%3) : aucune heure d’échéance ne peut être fixée tant qu’il n’est pas supprimé.</translation>
    </message>
    <message>
        <source>That is no time.</source>
        <translation>Ce n’est pas une heure.</translation>
    </message>
    <message>
        <source>That is no note.</source>
        <translation>Ce n’est pas une note.</translation>
    </message>
    <message>
        <source>The due time cannot be kept in &quot;%1&quot;: %2.</source>
        <translation>L’heure d’échéance ne peut pas être enregistrée dans &quot;%1&quot; : %2.</translation>
    </message>
</context>
<context>
    <name>core::NoteJournal</name>
    <message>
        <source>&quot;%1&quot; could not be written: %2</source>
        <translation>«&#xa0;%1&#xa0;» n’a pas pu être écrit&#xa0;: %2</translation>
    </message>
    <message>
        <source>not a journal of Memovane</source>
        <translation>ce n’est pas un journal de Memovane</translation>
    </message>
    <message>
        <source>cut short</source>
        <translation>il est tronqué</translation>
    </message>
    <message>
        <source>its header is damaged</source>
        <translation>son en-tête est endommagé</translation>
    </message>
    <message>
        <source>it belongs to note %1</source>
        <translation>il appartient à la note %1</translation>
    </message>
    <message>
        <source>it has bytes after its end</source>
        <translation>des octets suivent sa fin</translation>
    </message>
    <message>
        <source>its checksum does not match</source>
        <translation>sa somme de contrôle ne correspond pas</translation>
    </message>
    <message>
        <source>no note has this number</source>
        <translation>aucune note ne porte ce numéro</translation>
    </message>
    <message>
        <source>its body is not a note</source>
        <translation>son contenu n’est pas une note</translation>
    </message>
</context>
<context>
    <name>core::NoteSlots</name>
    <message>
        <source>Note %1 has just been saved on another machine, so the deleted note was not put there.</source>
        <translation>La note %1 vient d’être enregistrée sur un autre ordinateur&#xa0;; la note supprimée n’y a donc pas été placée.</translation>
    </message>
    <message>
        <source>Note %1 was changed on another machine, and that version could not be put into the archive, so nothing was written.

%2</source>
        <translation>La note %1 a été modifiée sur un autre ordinateur et cette version n’a pas pu être placée dans les archives&#xa0;; rien n’a donc été écrit.

%2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read: %2</source>
        <translation>«&#xa0;%1&#xa0;» ne peut pas être lu&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1

Memovane leaves that file as it is.</source>
        <translation>%1

Memovane laisse ce fichier tel quel.</translation>
    </message>
    <message>
        <source>Note %1 was changed on another machine as it was saved or deleted here, and that version could not be put into the archive; it is kept in the hidden file &quot;%2&quot;.

%3</source>
        <translation>La note %1 a été modifiée sur un autre ordinateur pendant qu’elle était enregistrée ou supprimée ici, et cette version n’a pas pu être placée dans les archives&#xa0;; elle est conservée dans le fichier caché «&#xa0;%2&#xa0;».

%3</translation>
    </message>
    <message>
        <source>Note %1 was changed outside Memovane as it was saved or deleted here, and that version could not be put into the archive; it is kept in the hidden file &quot;%2&quot;.

%3</source>
        <translation>La note %1 a été modifiée en dehors de Memovane pendant qu’elle était enregistrée ou supprimée ici, et cette version n’a pas pu être placée dans les archives&#xa0;; elle est conservée dans le fichier caché «&#xa0;%2&#xa0;».

%3</translation>
    </message>
    <message>
        <source>Note %1 has just been written outside Memovane, so the deleted note was not put there.</source>
        <translation>La note %1 vient d’être écrite en dehors de Memovane&#xa0;; la note supprimée n’y a donc pas été placée.</translation>
    </message>
    <message>
        <source>Note %1 was changed outside Memovane, and that version could not be put into the archive, so nothing was written.

%2</source>
        <translation>La note %1 a été modifiée en dehors de Memovane et cette version n’a pas pu être placée dans les archives&#xa0;; rien n’a donc été écrit.

%2</translation>
    </message>
    <message>
        <source>&quot;%1&quot;, a version of it larger than any note, could not be moved into &quot;%2&quot;: %3</source>
        <translation>« %1 », une version de cette note plus grande que toute note, n’a pas pu être déplacée dans « %2 » : %3</translation>
    </message>
</context>
<context>
    <name>desktop::TrayIcon</name>
    <message>
        <source>Show Memovane</source>
        <translation>Afficher Memovane</translation>
    </message>
    <message>
        <source>Notes from the Past</source>
        <translation>Notes du passé</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Show All Notes</source>
        <translation>Afficher toutes les notes</translation>
    </message>
    <message>
        <source>Hide All Notes</source>
        <translation>Masquer toutes les notes</translation>
    </message>
</context>
<context>
    <name>ui::ArchiveWindow</name>
    <message>
        <source>Notes from the Past</source>
        <translation>Notes du passé</translation>
    </message>
    <message>
        <source>Empty the deleted note archive</source>
        <translation>Vider l’archive des notes supprimées</translation>
    </message>
    <message>
        <source>Look for notes deleted further back in time</source>
        <translation>Voir les notes supprimées plus tôt</translation>
    </message>
    <message>
        <source>Look for more recently deleted notes</source>
        <translation>Voir les notes supprimées plus récemment</translation>
    </message>
    <message>
        <source>Recover this deleted note</source>
        <translation>Récupérer cette note supprimée</translation>
    </message>
    <message>
        <source>Exit the note recovery window</source>
        <translation>Fermer la fenêtre de récupération</translation>
    </message>
    <message>
        <source>There is no record of any deleted notes</source>
        <translation>Aucune note supprimée n’a été conservée</translation>
    </message>
    <message>
        <source>Deleted note</source>
        <translation>Note supprimée</translation>
    </message>
    <message>
        <source>Select the note number in which to place the recovered note</source>
        <translation>Choisir le numéro de note où remettre la note récupérée</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tout</translation>
    </message>
    <message>
        <source>This note was deleted on %1</source>
        <translation>Supprimée le %1</translation>
    </message>
    <message>
        <source>Note %1 is in use now, so the deleted note was not put there. Choose another number.</source>
        <translation>La note %1 est occupée en ce moment&#xa0;: la note supprimée n’y a pas été placée. Choisissez un autre numéro.</translation>
    </message>
    <message>
        <source>The note could not be recovered into note %1.

%2</source>
        <translation>La note n’a pas pu être récupérée dans la note %1.

%2</translation>
    </message>
    <message>
        <source>The archive could not be emptied.

%1</source>
        <translation>L’archive n’a pas pu être vidée.

%1</translation>
    </message>
    <message>
        <source>Empty the whole archive</source>
        <translation>Vider toute l’archive</translation>
    </message>
    <message>
        <source>Note %1</source>
        <translation>Note %1</translation>
    </message>
    <message>
        <source>Deleted note %1: %2</source>
        <comment>its place in the archive, newest first; the date line</comment>
        <translation>Note supprimée %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Looking…</source>
        <translation>Recherche…</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Introuvable</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <comment>the match&apos;s place among the matches; the record on show</comment>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>%1 found</source>
        <comment>how many records hold the word</comment>
        <translation>%1 trouvé(s)</translation>
    </message>
    <message>
        <source>%1 found so far</source>
        <comment>how many records hold the word</comment>
        <translation>%1 trouvé(s) jusqu’ici</translation>
    </message>
    <message>
        <source>Match %1 of %2</source>
        <translation>Résultat %1 sur %2</translation>
    </message>
    <message>
        <source>Match %1 of %2 so far</source>
        <translation>Résultat %1 sur %2 jusqu’ici</translation>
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
        <translation>Récupérer des notes supprimées</translation>
    </message>
    <message>
        <source>Open or close notes</source>
        <translation>Ouvrir ou fermer les notes</translation>
    </message>
    <message>
        <source>Shows if there is a note, and what the importance is.</source>
        <translation>Indique si la note existe et quelle est son importance.</translation>
    </message>
    <message>
        <source>These notes could not be saved:

%1

Memovane stays open so that their text is not lost. Copy it elsewhere or make room on the disk, then close Memovane again.</source>
        <translation>Ces notes n’ont pas pu être enregistrées&#xa0;:

%1

Memovane reste ouvert pour que leur texte ne soit pas perdu. Copiez-le ailleurs ou libérez de la place sur le disque, puis fermez de nouveau Memovane.</translation>
    </message>
    <message>
        <source>The bar&apos;s position could not be saved.

%1</source>
        <translation>La position de la barre n’a pas pu être enregistrée.

%1</translation>
    </message>
    <message>
        <source>These note files could not be read:

%1

Memovane leaves them as they are: their notes cannot be opened, saved, deleted or recovered into until the files can be read and Memovane is started again.</source>
        <translation>Ces fichiers de notes n’ont pas pu être lus&#xa0;:

%1

Memovane les laisse tels quels&#xa0;: leurs notes ne pourront être ni ouvertes, ni enregistrées, ni supprimées, ni servir à une récupération tant que les fichiers ne seront pas lisibles et que Memovane n’aura pas été relancé.</translation>
    </message>
    <message>
        <source>its file cannot be read</source>
        <translation>son fichier ne peut pas être lu</translation>
    </message>
    <message>
        <source>saved, green importance</source>
        <translation>enregistrée, importance verte</translation>
    </message>
    <message>
        <source>saved, yellow importance</source>
        <translation>enregistrée, importance jaune</translation>
    </message>
    <message>
        <source>saved, red importance</source>
        <translation>enregistrée, importance rouge</translation>
    </message>
    <message>
        <source>saved, blue importance</source>
        <translation>enregistrée, importance bleue</translation>
    </message>
    <message>
        <source>saved</source>
        <translation>enregistrée</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>vide</translation>
    </message>
    <message>
        <source>%1, open</source>
        <comment>what a slot holds, and its note&apos;s window is open</comment>
        <translation>%1, ouverte</translation>
    </message>
    <message>
        <source>Note %1, %2</source>
        <comment>a note&apos;s number, and what its slot holds</comment>
        <translation>Note %1, %2</translation>
    </message>
    <message>
        <source>Note %1 light, %2</source>
        <translation>Voyant de la note %1, %2</translation>
    </message>
    <message>
        <source>Memovane: click to show the bar</source>
        <translation>Memovane&#xa0;: un clic affiche la barre</translation>
    </message>
    <message>
        <source>Changed on another machine: %1</source>
        <comment>the note&apos;s number and what its slot holds</comment>
        <translation>Modifiée sur une autre machine&#xa0;: %1</translation>
    </message>
    <message>
        <source>Changed outside Memovane: %1</source>
        <comment>the note&apos;s number and what its slot holds</comment>
        <translation>Modifiée en dehors de Memovane&#xa0;: %1</translation>
    </message>
    <message>
        <source>%1, unsaved changes</source>
        <comment>an open note whose window holds changes it has not saved</comment>
        <translation>%1, modifications non enregistrées</translation>
    </message>
    <message>
        <source>Note %1 stays open: what you typed in it could not be put into the archive of deleted notes.

%2

Save the note to keep what you typed.</source>
        <translation>La note %1 reste ouverte&#xa0;: ce que vous y avez saisi n’a pas pu être placé dans l’archive des notes supprimées.

%2

Enregistrez la note pour garder ce que vous avez saisi.</translation>
    </message>
    <message>
        <source>Due now: %1</source>
        <comment>the note&apos;s number and what its slot holds</comment>
        <translation>Échéance maintenant : %1</translation>
    </message>
    <message>
        <source>%1, due</source>
        <comment>a note whose due time came and that was not looked at since</comment>
        <translation>%1, échue</translation>
    </message>
    <message>
        <source>%1, put away</source>
        <comment>an open note whose window is out of sight with the others</comment>
        <translation>%1, rangée</translation>
    </message>
    <message>
        <source>Every open note is put away</source>
        <translation>Toutes les notes ouvertes sont rangées</translation>
    </message>
    <message>
        <source>The notes put away are back</source>
        <translation>Les notes rangées sont revenues</translation>
    </message>
    <message>
        <source>%1, holds the word you look for</source>
        <comment>a note marked by the find field</comment>
        <translation>%1, contient le mot cherché</translation>
    </message>
    <message>
        <source>In no note</source>
        <translation>Dans aucune note</translation>
    </message>
    <message>
        <source>In note %1</source>
        <comment>the number of the note that holds the word</comment>
        <translation>Dans la note %1</translation>
    </message>
    <message>
        <source>In notes %1</source>
        <comment>the numbers of the notes that hold the word</comment>
        <translation>Dans les notes %1</translation>
    </message>
    <message>
        <source>Note %1 opened</source>
        <comment>a note that holds the word</comment>
        <translation>Note %1 ouverte</translation>
    </message>
</context>
<context>
    <name>ui::DueDialog</name>
    <message>
        <source>Due time of note %1</source>
        <translation>Heure d’échéance de la note %1</translation>
    </message>
    <message>
        <source>At this time note %1 comes forward, also when it is closed:</source>
        <translation>À cette heure, la note %1 vient au premier plan, même fermée :</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Fixer</translation>
    </message>
    <message>
        <source>Clear due time</source>
        <translation>Effacer l’heure d’échéance</translation>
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
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Enter or F3: the next match; Shift+Enter or Shift+F3: the previous one; Escape: close</source>
        <translation>Entrée ou F3 : résultat suivant ; Maj+Entrée ou Maj+F3 : précédent ; Échap : fermer</translation>
    </message>
</context>
<context>
    <name>ui::NoteChoices</name>
    <message>
        <source>Select the importance of the note.  Red or Yellow will automatically show the note.</source>
        <translation>Choisir l’importance de la note. Avec Rouge ou Jaune, la note s’affiche d’elle-même.</translation>
    </message>
    <message>
        <source>Delete?</source>
        <translation>Effacer&#xa0;?</translation>
    </message>
    <message>
        <source>Email this note</source>
        <translation>Envoyer cette note par e-mail</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rose</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>Turquoise</source>
        <translation>Turquoise</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blanc</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>S</source>
        <translation>P</translation>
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
        <translation>Petite</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Grande</translation>
    </message>
</context>
<context>
    <name>ui::NoteDue</name>
    <message>
        <source>Set due time…</source>
        <translation>Fixer l’heure d’échéance…</translation>
    </message>
    <message>
        <source>Clear due time</source>
        <translation>Effacer l’heure d’échéance</translation>
    </message>
    <message>
        <source>The due time could not be cleared.

%1</source>
        <translation>L’heure d’échéance n’a pas pu être effacée.

%1</translation>
    </message>
    <message>
        <source>The due time could not be set.

%1</source>
        <translation>L’heure d’échéance n’a pas pu être fixée.

%1</translation>
    </message>
</context>
<context>
    <name>ui::NoteWindow</name>
    <message>
        <source>Select the background color of this note</source>
        <translation>Choisir la couleur de fond de cette note</translation>
    </message>
    <message>
        <source>Select the size of this note</source>
        <translation>Choisir la taille de cette note</translation>
    </message>
    <message>
        <source>Click and hold to move this note</source>
        <translation>Cliquer et maintenir pour déplacer cette note</translation>
    </message>
    <message>
        <source>Delete this note</source>
        <translation>Supprimer cette note</translation>
    </message>
    <message>
        <source>Save this note</source>
        <translation>Enregistrer cette note</translation>
    </message>
    <message>
        <source>Note %1</source>
        <translation>Note %1</translation>
    </message>
    <message>
        <source>Note %1 could not be saved.

%2

The note stays open, so nothing you typed is lost.</source>
        <translation>La note %1 n’a pas pu être enregistrée.

%2

La note reste ouverte&#xa0;: rien de ce que vous avez tapé n’est perdu.</translation>
    </message>
    <message>
        <source>Note %1 could not be deleted.

%2

The note stays as it was.</source>
        <translation>La note %1 n’a pas pu être supprimée.

%2

La note reste telle qu’elle était.</translation>
    </message>
    <message>
        <source>Note Copied to Clipboard</source>
        <translation>Note copiée dans le presse-papiers</translation>
    </message>
    <message>
        <source>Memovane has copied the text of this note onto the clipboard.  Now, go to your email program and paste it into a new message.</source>
        <translation>Memovane a copié le texte de cette note dans le presse-papiers. Ouvrez maintenant votre logiciel de messagerie et collez-le dans un nouveau message.</translation>
    </message>
    <message>
        <source>Memovane has copied the text of this note onto the Windows Clipboard.  Now, go to your email program and paste it into a new message.</source>
        <translation>Memovane a copié le texte de cette note dans le presse-papiers. Ouvrez maintenant votre logiciel de messagerie et collez-le dans un nouveau message.</translation>
    </message>
    <message>
        <source>Note %1 was changed on another machine since you opened it. That version is in the archive of deleted notes (the bar&apos;s archive button), so nothing is lost.</source>
        <translation>La note %1 a été modifiée sur un autre ordinateur depuis que vous l’avez ouverte. Cette version se trouve dans les archives des notes supprimées (bouton d’archives de la barre)&#xa0;: rien n’est perdu.</translation>
    </message>
    <message>
        <source>Note %1 was changed on another machine since you opened it. That version is in the archive of deleted notes (the bar&apos;s archive button), so nothing is lost; this note now holds what you saved.</source>
        <translation>La note %1 a été modifiée sur un autre ordinateur depuis que vous l’avez ouverte. Cette version se trouve dans les archives des notes supprimées (bouton d’archives de la barre)&#xa0;: rien n’est perdu, et la note contient maintenant ce que vous avez enregistré.</translation>
    </message>
    <message>
        <source>Memovane</source>
        <translation>Memovane</translation>
    </message>
    <message>
        <source>What you typed here is not yet safe from a crash: it cannot be written to the disk. Memovane keeps trying; saving the note keeps it safe.</source>
        <translation>Ce que vous avez tapé ici n’est pas encore à l’abri d’un plantage&#xa0;: il ne peut pas être écrit sur le disque. Memovane continue d’essayer&#xa0;; enregistrer la note le met à l’abri.</translation>
    </message>
    <message>
        <source>Note %1 was deleted on another machine; the archive of deleted notes there holds it. What you see here stays open: save it to keep it as a note again.</source>
        <translation>La note %1 a été supprimée sur un autre ordinateur&#xa0;; les archives des notes supprimées de cet ordinateur la contiennent. Ce que vous voyez ici reste ouvert&#xa0;: enregistrez-le pour le garder de nouveau comme note.</translation>
    </message>
    <message>
        <source>Note %1 was changed outside Memovane since you opened it. That version is in the archive of deleted notes (the bar&apos;s archive button), so nothing is lost.</source>
        <translation>La note %1 a été modifiée en dehors de Memovane depuis que vous l’avez ouverte. Cette version se trouve dans les archives des notes supprimées (bouton d’archives de la barre)&#xa0;: rien n’est perdu.</translation>
    </message>
    <message>
        <source>Note %1 was changed outside Memovane since you opened it. That version is in the archive of deleted notes (the bar&apos;s archive button), so nothing is lost; this note now holds what you saved.</source>
        <translation>La note %1 a été modifiée en dehors de Memovane depuis que vous l’avez ouverte. Cette version se trouve dans les archives des notes supprimées (bouton d’archives de la barre)&#xa0;: rien n’est perdu&#xa0;; la note contient maintenant ce que vous avez enregistré.</translation>
    </message>
    <message>
        <source>The file of note %1 was removed outside Memovane. What you see here stays open: save it to keep it as a note again.</source>
        <translation>Le fichier de la note %1 a été supprimé en dehors de Memovane. Ce que vous voyez ici reste ouvert&#xa0;: enregistrez-le pour le garder de nouveau comme note.</translation>
    </message>
    <message>
        <source>Memovane has handed this note to your email program, but cannot tell whether a new message opened.  In case none did, it has also copied the text of this note onto the Windows Clipboard: go to your email program and paste it into a new message.</source>
        <translation>Memovane a transmis cette note à votre logiciel de messagerie, mais ne peut pas savoir si un nouveau message s’est ouvert. Au cas où aucun ne l’aurait fait, Memovane a aussi copié le texte de cette note dans le presse-papiers de Windows : ouvrez votre logiciel de messagerie et collez-le dans un nouveau message.</translation>
    </message>
    <message>
        <source>Memovane has handed this note to your email program, but cannot tell whether a new message opened.  In case none did, it has also copied the text of this note onto the clipboard: go to your email program and paste it into a new message.</source>
        <translation>Memovane a transmis cette note à votre logiciel de messagerie, mais ne peut pas savoir si un nouveau message s’est ouvert. Au cas où aucun ne l’aurait fait, Memovane a aussi copié le texte de cette note dans le presse-papiers : ouvrez votre logiciel de messagerie et collez-le dans un nouveau message.</translation>
    </message>
    <message>
        <source>A version of note %1 larger than any note came in as it was written. It is kept whole in &quot;%2&quot;, where no sync tool removes it.</source>
        <translation>Pendant l’écriture de la note %1, une version de celle-ci plus grande que toute note est arrivée. Elle est conservée en entier dans « %2 », où aucun outil de synchronisation ne la supprime.</translation>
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
        <translation>Notes au premier plan</translation>
    </message>
    <message>
        <source>Linux (X11 and XWayland)</source>
        <translation>Linux (X11 et XWayland)</translation>
    </message>
    <message>
        <source>Windows 95, 98, ME, 2000, XP, and Vista</source>
        <translation>Windows 95, 98, ME, 2000, XP et Vista</translation>
    </message>
    <message>
        <source>Copyright © %1</source>
        <translation>Copyright © %1</translation>
    </message>
    <message>
        <source>Made by the Memovane team</source>
        <translation>Par l’équipe Memovane</translation>
    </message>
    <message>
        <source>This program is protected by copyright law.</source>
        <translation>Ce programme est protégé par le droit d’auteur.</translation>
    </message>
    <message>
        <source>Standard edition</source>
        <translation>Édition standard</translation>
    </message>
</context>
</TS>
