<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A module's German catalogue for the look-and-feel tests: it has a word for one of the identifiers. -->
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>LookAndFeelTest</name>
    <message>
        <source>saveAs</source>
        <translation>Speichern unter</translation>
    </message>
</context>
</TS>
