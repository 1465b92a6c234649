<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English words for the names the shared widgets translate from identifiers: the hotkey editor's groups and hotkeys. -->
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>Zelbor::Tirvane::HotkeyGroupEditorWidget</name>
    <message>
        <source>File actions</source>
        <translation>File Actions</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Brush size</source>
        <translation>Brush Size</translation>
    </message>
    <message>
        <source>Image actions</source>
        <translation>Image Actions</translation>
    </message>
    <message>
        <source>open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>saveAs</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>prevImage</source>
        <translation>Previous Image</translation>
    </message>
    <message>
        <source>nextImage</source>
        <translation>Next Image</translation>
    </message>
    <message>
        <source>undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>zoomIn</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>zoomOut</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>fitToScreen</source>
        <translation>Fit to Screen</translation>
    </message>
    <message>
        <source>brushScaleUp</source>
        <translation>Larger Brush</translation>
    </message>
    <message>
        <source>brushScaleDown</source>
        <translation>Smaller Brush</translation>
    </message>
    <message>
        <source>compareSideBySide</source>
        <translation>Compare Side by Side</translation>
    </message>
    <message>
        <source>compareOverlay</source>
        <translation>Compare with the Original</translation>
    </message>
    <message>
        <source>paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>acceptPaste</source>
        <translation>Place the Pasted Image</translation>
    </message>
    <message>
        <source>deletePaste</source>
        <translation>Discard the Pasted Image</translation>
    </message>
    <message>
        <source>copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>removeSelection</source>
        <translation>Remove Selection</translation>
    </message>
    <message>
        <source>startErasing</source>
        <translation>Start Erasing</translation>
    </message>
    <message>
        <source>resetSelection</source>
        <translation>Reset Selection</translation>
    </message>
    <message>
        <source>HandMode</source>
        <translation>Hand Tool (hold)</translation>
    </message>
</context>
</TS>
