<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English catalogue of a module that arrives after the locale was applied. -->
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>LookAndFeelTest</name>
    <message>
        <source>glareRemove</source>
        <translation>Glare Removal</translation>
    </message>
</context>
</TS>
