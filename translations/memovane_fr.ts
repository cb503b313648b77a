<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: memovane [TEXT]
Sticky notes that float above other windows.

Without an argument the bar stays shown. With any argument TEXT, auto-hide is on:
the bar hides and comes back when the pointer passes over its icon in the
notification area. A number from 1 to 20 at the start of TEXT sets how many
seconds the bar waits for the pointer before it hides (4 by default).

  --help     show this help and end
  --version  show the version and end

Files: the notes, the options and the archive are plain text files
(&quot;Memovane 1.txt&quot; ... &quot;Memovane 20.txt&quot;, &quot;Memovane Options.txt&quot;,
&quot;Memovane Archive.txt&quot;) kept in the program&apos;s own folder when it can write
there, otherwise in $XDG_DATA_HOME/memovane (~/.local/share/memovane).
MEMOVANE_DATA_DIR, when set, names the folder to use instead.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
