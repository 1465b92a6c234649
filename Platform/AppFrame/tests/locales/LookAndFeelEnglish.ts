<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A module's English catalogue for the look-and-feel tests: words for two identifiers. -->
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>LookAndFeelTest</name>
    <message>
        <source>saveAs</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>prevImage</source>
        <translation>Previous Image</translation>
    </message>
</context>
</TS>
