<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>ImageListModel</name>
    <message>
        <source>Image Name</source>
        <translation>Bildname</translation>
    </message>
    <message>
        <source>Dimensions</source>
        <translation>Abmessungen</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Dateigröße</translation>
    </message>
    <message>
        <source>%1 Kb</source>
        <translation>%1 KB</translation>
    </message>
</context>
<context>
    <name>ListCommands</name>
    <message>
        <source>Are you sure you want to clear the list?</source>
        <translation>Möchten Sie die Liste wirklich leeren?</translation>
    </message>
</context>
<context>
    <name>ListedText</name>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
</context>
<context>
    <name>ResizeCommands</name>
    <message>
        <source>Some images would be saved under the same name in &quot;%1&quot;, one replacing the other, so no image was resized. Untick all but one image of each name:</source>
        <translation>Einige Bilder würden in „%1“ unter demselben Namen gespeichert und einander ersetzen, daher wurde kein Bild geändert. Lassen Sie von jedem Namen nur ein Bild angehakt:</translation>
    </message>
    <message>
        <source>The file name pattern would give some images the same name, one replacing the other, so no image was resized. Change the pattern, or untick all but one image of each name:</source>
        <translation>Das Dateinamenmuster würde einigen Bildern denselben Namen geben, sodass eines das andere ersetzt; daher wurde kein Bild verkleinert. Ändern Sie das Muster oder entfernen Sie das Häkchen bei allen Bildern eines Namens bis auf eines:</translation>
    </message>
    <message>
        <source>There is no images in the list to resize</source>
        <translation>Die Liste enthält keine Bilder zum Ändern</translation>
    </message>
    <message>
        <source>. No image was resized. Choose another folder under &quot;Advanced options&quot;, or untick &quot;Save into folder&quot; to save beside the originals.</source>
        <translation>. Kein Bild wurde geändert. Wählen Sie unter „Erweiterte Optionen“ einen anderen Ordner, oder entfernen Sie den Haken bei „In Ordner speichern“, um neben den Originalen zu speichern.</translation>
    </message>
    <message>
        <source>Resize operation completed</source>
        <translation>Größenänderung abgeschlossen</translation>
    </message>
    <message>
        <source>Written with a warning:</source>
        <translation>Mit einer Warnung geschrieben:</translation>
    </message>
    <message>
        <source>1 image could not be resized; it stays in the list:</source>
        <translation>1 Bild konnte nicht geändert werden; es bleibt in der Liste:</translation>
    </message>
    <message>
        <source>%1 images could not be resized; they stay in the list:</source>
        <translation>%1 Bilder konnten nicht geändert werden; sie bleiben in der Liste:</translation>
    </message>
    <message>
        <source>Calculating</source>
        <translation>Wird berechnet</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>%1 of %2, about %3 left</source>
        <translation>%1 von %2, noch etwa %3</translation>
    </message>
    <message>
        <source>No image was written.</source>
        <translation>Kein Bild wurde geschrieben.</translation>
    </message>
    <message>
        <source>1 image was written in %1: %2 before, %3 now.</source>
        <translation>1 Bild wurde in %1 geschrieben: vorher %2, jetzt %3.</translation>
    </message>
    <message>
        <source>%1 images were written in %2: %3 before, %4 now.</source>
        <translation>%1 Bilder wurden in %2 geschrieben: vorher %3, jetzt %4.</translation>
    </message>
    <message>
        <source>, kept</source>
        <translation>, beibehalten</translation>
    </message>
    <message>
        <source>, quality %1</source>
        <translation>, Qualität %1</translation>
    </message>
    <message>
        <source>Resize stopped: no image was resized; every image is still in the list.</source>
        <translation>Größenänderung angehalten: kein Bild wurde geändert; alle Bilder sind noch in der Liste.</translation>
    </message>
    <message>
        <source>Resize stopped: 1 image was resized; the others are still in the list.</source>
        <translation>Größenänderung angehalten: 1 Bild wurde geändert; die anderen sind noch in der Liste.</translation>
    </message>
    <message>
        <source>Resize stopped: %1 images were resized; the others are still in the list.</source>
        <translation>Größenänderung angehalten: %1 Bilder wurden geändert; die anderen sind noch in der Liste.</translation>
    </message>
    <message>
        <source>under 1 s</source>
        <translation>unter 1 s</translation>
    </message>
    <message>
        <source>No image was written in %1: %2 before, %3 now.</source>
        <translation>Kein Bild wurde geschrieben, in %1: vorher %2, jetzt %3.</translation>
    </message>
    <message>
        <source>1 original was kept as it was, being the smaller.</source>
        <translation>1 Original blieb, wie es war, da es kleiner ist.</translation>
    </message>
    <message>
        <source>%1 originals were kept as they were, being the smaller.</source>
        <translation>%1 Originale blieben, wie sie waren, da sie kleiner sind.</translation>
    </message>
</context>
<context>
    <name>ResizeOptionModel</name>
    <message>
        <source>%1% quality</source>
        <translation>%1 % Qualität</translation>
    </message>
</context>
<context>
    <name>SummaryText</name>
    <message>
        <source>Shorter side %1 px</source>
        <translation>Kürzere Seite %1 px</translation>
    </message>
    <message>
        <source>Longer side %1 px</source>
        <translation>Längere Seite %1 px</translation>
    </message>
    <message>
        <source>Width %1 px</source>
        <translation>Breite %1 px</translation>
    </message>
    <message>
        <source>Height %1 px</source>
        <translation>Höhe %1 px</translation>
    </message>
    <message>
        <source>Within %1 x %2 px</source>
        <translation>Innerhalb %1 x %2 px</translation>
    </message>
    <message>
        <source>Exactly %1 x %2 px, cropped</source>
        <translation>Genau %1 x %2 px, zugeschnitten</translation>
    </message>
    <message>
        <source>Percentage %1 %</source>
        <translation>Prozentsatz %1 %</translation>
    </message>
    <message>
        <source>At most %1 megapixels</source>
        <translation>Höchstens %1 Megapixel</translation>
    </message>
    <message>
        <source>quality chosen per photo</source>
        <translation>Qualität je Foto gewählt</translation>
    </message>
    <message>
        <source>quality %1</source>
        <translation>Qualität %1</translation>
    </message>
    <message>
        <source>at most %1 KB</source>
        <translation>höchstens %1 KB</translation>
    </message>
    <message>
        <source>into %1</source>
        <translation>nach %1</translation>
    </message>
    <message>
        <source>overwrites the originals</source>
        <translation>überschreibt die Originale</translation>
    </message>
    <message>
        <source>beside each photo as NAME%1.jpg</source>
        <translation>neben jedem Foto als NAME%1.jpg</translation>
    </message>
    <message>
        <source>The images are in %1.</source>
        <translation>Die Bilder liegen in %1.</translation>
    </message>
    <message>
        <source>The images replaced their originals.</source>
        <translation>Die Bilder haben ihre Originale ersetzt.</translation>
    </message>
    <message>
        <source>The images are beside each photo, named NAME%1.jpg.</source>
        <translation>Die Bilder liegen neben jedem Foto, als NAME%1.jpg.</translation>
    </message>
    <message>
        <source>Longer side (advanced options)</source>
        <translation>Längere Seite (erweiterte Optionen)</translation>
    </message>
    <message>
        <source>Width (advanced options)</source>
        <translation>Breite (erweiterte Optionen)</translation>
    </message>
    <message>
        <source>Height (advanced options)</source>
        <translation>Höhe (erweiterte Optionen)</translation>
    </message>
    <message>
        <source>%1 (advanced options)</source>
        <translation>%1 (erweiterte Optionen)</translation>
    </message>
    <message>
        <source>Quality chosen per photo (auto)</source>
        <translation>Qualität je Foto gewählt (automatisch)</translation>
    </message>
    <message>
        <source>Quality chosen to fit %1 KB</source>
        <translation>Qualität passend zu %1 KB gewählt</translation>
    </message>
    <message>
        <source>Saved into %1</source>
        <translation>Gespeichert in %1</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Resize options</source>
        <translation>Größenoptionen</translation>
    </message>
    <message>
        <source>Maximum Width/Height</source>
        <translation>Länge der kürzeren Seite</translation>
    </message>
    <message>
        <source>Custom size</source>
        <translation>Eigene Größe</translation>
    </message>
    <message>
        <source>Image Quality</source>
        <translation>Bildqualität</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Custom quality</source>
        <translation>Eigene Qualität</translation>
    </message>
    <message>
        <source>Save new image as</source>
        <translation>Neues Bild speichern als</translation>
    </message>
    <message>
        <source>Overwrite original file</source>
        <translation>Original überschreiben</translation>
    </message>
    <message>
        <source>Save resized image with suffix as</source>
        <translation>Mit Namenszusatz speichern</translation>
    </message>
    <message>
        <source>Advanced options</source>
        <translation>Erweiterte Optionen</translation>
    </message>
    <message>
        <source>File Size Preview</source>
        <translation>Vorschau der Dateigröße</translation>
    </message>
    <message>
        <source>Calculate the new image file size</source>
        <translation>Dateigröße des neuen Bildes berechnen</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>Berechnen</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Skalieren</translation>
    </message>
    <message>
        <source>Add image(s)</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Add from folder</source>
        <translation>Aus Ordner</translation>
    </message>
    <message>
        <source>List of images (tick the ones you want to resize)</source>
        <translation>Bilderliste (haken Sie die zu ändernden an)</translation>
    </message>
    <message>
        <source>Add images from folder</source>
        <translation>Bilder aus Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Remove selected image</source>
        <translation>Gewähltes Bild entfernen</translation>
    </message>
    <message>
        <source>Remove all images</source>
        <translation>Alle Bilder entfernen</translation>
    </message>
    <message>
        <source>Check all images</source>
        <translation>Alle Bilder anhaken</translation>
    </message>
    <message>
        <source>Uncheck all images</source>
        <translation>Alle Haken entfernen</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Advanced options</source>
        <translation>Erweiterte Optionen</translation>
    </message>
    <message>
        <source>Custom size of max dimension</source>
        <translation>Eigene Seitenlänge</translation>
    </message>
    <message>
        <source>Custom image quality</source>
        <translation>Eigene Bildqualität</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>80% quality</source>
        <translation>80 % Qualität</translation>
    </message>
    <message>
        <source>Always on top</source>
        <translation>Immer im Vordergrund</translation>
    </message>
    <message>
        <source>Keep program &apos;always on top&apos;</source>
        <translation>Programm immer im Vordergrund halten</translation>
    </message>
    <message>
        <source>Close advanced options</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Resampling</source>
        <translation>Neuberechnung</translation>
    </message>
    <message>
        <source>Exact (bilinear)</source>
        <translation>Genau (bilinear)</translation>
    </message>
    <message>
        <source>Fine (Lanczos, shrink on load)</source>
        <translation>Fein (Lanczos, beim Laden verkleinert)</translation>
    </message>
    <message>
        <source>Photo information</source>
        <translation>Fotoinformationen</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Saving</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Turn photos upright</source>
        <translation>Fotos aufrecht drehen</translation>
    </message>
    <message>
        <source>Keep no other information</source>
        <translation>Keine weiteren Informationen behalten</translation>
    </message>
    <message>
        <source>Keep all but the location</source>
        <translation>Alles außer dem Ort behalten</translation>
    </message>
    <message>
        <source>Keep all information</source>
        <translation>Alle Informationen behalten</translation>
    </message>
    <message>
        <source>Keep each photo&apos;s date</source>
        <translation>Das Datum jedes Fotos beibehalten</translation>
    </message>
    <message>
        <source>Keep the originals in the Trash</source>
        <translation>Die Originale im Papierkorb aufbewahren</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>{name} and the suffix</source>
        <translation>{name} und das Suffix</translation>
    </message>
    <message>
        <source>{name}, {width}, {height}, {size}, {quality}, {date} and {n} are filled in for each photo</source>
        <translation>{name}, {width}, {height}, {size}, {quality}, {date} und {n} werden für jedes Foto eingesetzt</translation>
    </message>
    <message>
        <source>Also make</source>
        <translation>Auch erzeugen</translation>
    </message>
    <message>
        <source>Further sizes, separated by commas: each photo is also made at each of them, named {name}_{size} unless the file name says otherwise</source>
        <translation>Weitere Größen, durch Kommas getrennt: jedes Foto wird auch in jeder davon erzeugt, benannt {name}_{size}, sofern der Dateiname nichts anderes sagt</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Beispiel: %1</translation>
    </message>
    <message>
        <source>When overwriting, each original goes into the Trash, from which the file manager restores it</source>
        <translation>Beim Überschreiben kommt jedes Original in den Papierkorb, aus dem die Dateiverwaltung es wiederherstellt</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>The size on the main window is the:</source>
        <translation>Die Größe im Hauptfenster ist die:</translation>
    </message>
    <message>
        <source>Shorter side</source>
        <translation>Kürzere Seite</translation>
    </message>
    <message>
        <source>Longer side</source>
        <translation>Längere Seite</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Fit inside</source>
        <translation>Einpassen in</translation>
    </message>
    <message>
        <source>Percentage</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>Megapixels</source>
        <translation>Megapixel</translation>
    </message>
    <message>
        <source>Never enlarge a photo</source>
        <translation>Fotos nie vergrößern</translation>
    </message>
    <message>
        <source>Keep the original if it is smaller</source>
        <translation>Original behalten, wenn es kleiner ist</translation>
    </message>
    <message>
        <source>Fill the box (crop)</source>
        <translation>Den Rahmen füllen (zuschneiden)</translation>
    </message>
    <message>
        <source>With Fit inside: every result is the box&apos;s size, and what sticks out is cropped</source>
        <translation>Mit „Einpassen in“: jedes Ergebnis hat die Größe des Rahmens, und was übersteht, wird abgeschnitten</translation>
    </message>
    <message>
        <source>Keep:</source>
        <translation>Behalten:</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Where the eye goes</source>
        <translation>Wohin das Auge geht</translation>
    </message>
    <message>
        <source>Which part of the photo the crop keeps: the middle, or where edges, strong colour and skin draw the eye</source>
        <translation>Welchen Teil des Fotos der Zuschnitt behält: die Mitte oder die Stelle, an die Kanten, kräftige Farben und Haut den Blick ziehen</translation>
    </message>
    <message>
        <source>File size</source>
        <translation>Dateigröße</translation>
    </message>
    <message>
        <source>At most</source>
        <translation>Bis zu</translation>
    </message>
    <message>
        <source> KB</source>
        <translation> KB</translation>
    </message>
    <message>
        <source>Lowest quality to try</source>
        <translation>Niedrigste Qualität</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Kodierung</translation>
    </message>
    <message>
        <source>Auto quality</source>
        <translation>Auto-Qualität</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <source>Optimise file size</source>
        <translation>Dateigröße optimieren</translation>
    </message>
    <message>
        <source>Colour detail</source>
        <translation>Farbdetail</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Linear light (fine filter)</source>
        <translation>Lineares Licht (Feinfilter)</translation>
    </message>
    <message>
        <source>Sharpening</source>
        <translation>Schärfen</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Leicht</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Zielordner</translation>
    </message>
    <message>
        <source>Save into folder</source>
        <translation>In Ordner speichern</translation>
    </message>
    <message>
        <source>Choose folder...</source>
        <translation>Ordner wählen...</translation>
    </message>
    <message>
        <source>No folder chosen yet</source>
        <translation>Noch kein Ordner gewählt</translation>
    </message>
    <message>
        <source>When a photo fails</source>
        <translation>Wenn ein Foto scheitert</translation>
    </message>
    <message>
        <source>Stop there</source>
        <translation>Dort anhalten</translation>
    </message>
    <message>
        <source>Skip it and go on</source>
        <translation>Überspringen und weiter</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Voreinstellungen</translation>
    </message>
    <message>
        <source>Choose a preset</source>
        <translation>Voreinstellung wählen</translation>
    </message>
    <message>
        <source>Sets the choices saved under this name</source>
        <translation>Setzt die unter diesem Namen gespeicherten Einstellungen</translation>
    </message>
    <message>
        <source>Save preset...</source>
        <translation>Speichern...</translation>
    </message>
    <message>
        <source>Saves the current choices under a name</source>
        <translation>Speichert die aktuellen Einstellungen unter einem Namen</translation>
    </message>
    <message>
        <source>Convert colours to sRGB</source>
        <translation>Farben in sRGB umwandeln</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Browse for image folder</source>
        <translation>Bilderordner suchen</translation>
    </message>
    <message>
        <source>Select folder that contains images</source>
        <translation>Ordner mit Bildern auswählen</translation>
    </message>
    <message>
        <source>Selected folder:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TFormPreview</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Shows the original scaled to the same size instead of the result (Space)</source>
        <translation>Zeigt statt des Ergebnisses das Original in derselben Größe (Leertaste)</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Shows every pixel of the result as one pixel of the screen (1)</source>
        <translation>Zeigt jeden Pixel des Ergebnisses als einen Bildschirmpixel (1)</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Fits the whole picture in the window (F)</source>
        <translation>Passt das ganze Bild ins Fenster ein (F)</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Einpassen</translation>
    </message>
</context>
<context>
    <name>kestrova::ErrorReport</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>kestrova::FolderTreeModel</name>
    <message>
        <source>Rename to %1 failed</source>
        <translation>Umbenennen in %1 fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>kestrova::OpenPictureDialog</name>
    <message>
        <source>All (%1)</source>
        <translation>Alle (%1)</translation>
    </message>
</context>
<context>
    <name>kestrova::PreviewWindow</name>
    <message>
        <source>%1: %2 x %3 pixels, quality %4, %5 (%L6 bytes)</source>
        <translation>%1: %2 x %3 Pixel, Qualität %4, %5 (%L6 Byte)</translation>
    </message>
    <message>
        <source>Original: the photo scaled to this size, before JPEG compression</source>
        <translation>Original: das Foto in dieser Größe, vor der JPEG-Kompression</translation>
    </message>
</context>
<context>
    <name>kestrova::Problem</name>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht geschrieben werden. %2</translation>
    </message>
    <message>
        <source>Cannot open folder &quot;%1&quot;. %2</source>
        <translation>Der Ordner „%1“ kann nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <source>Cannot use the temporary folder &quot;%1&quot;. %2</source>
        <translation>Der temporäre Ordner „%1“ kann nicht verwendet werden. %2</translation>
    </message>
    <message>
        <source>Unable to create directory %1. %2</source>
        <translation>Der Ordner %1 kann nicht angelegt werden. %2</translation>
    </message>
    <message>
        <source>Cannot read the file: %1</source>
        <translation>Die Datei kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>JPEG error #%1</source>
        <translation>JPEG-Fehler Nr. %1</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genügend Arbeitsspeicher</translation>
    </message>
    <message>
        <source>Not enough memory to resize &quot;%1&quot;</source>
        <translation>Nicht genügend Arbeitsspeicher, um „%1“ zu skalieren</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is damaged (%2); it was not overwritten</source>
        <translation>Die Datei „%1“ ist beschädigt (%2); sie wurde nicht überschrieben</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot; as &quot;%2&quot;: a file of that name exists already, and it was not replaced</source>
        <translation>„%1“ kann nicht als „%2“ gespeichert werden: Eine Datei dieses Namens gibt es bereits, und sie wurde nicht ersetzt</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot; with the suffix &quot;%2&quot;: that is the file&apos;s own name. The file was not changed</source>
        <translation>„%1“ kann nicht mit dem Suffix „%2“ gespeichert werden: Das ist der eigene Name der Datei. Die Datei wurde nicht verändert</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a %2 image, and its resized JPEG cannot take its name. The file was not changed</source>
        <translation>„%1“ ist ein %2-Bild, und sein skaliertes JPEG kann nicht seinen Namen tragen. Die Datei wurde nicht verändert</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be made to fit in %2 KB: the photo information kept takes %3 of it</source>
        <translation>„%1“ lässt sich nicht auf %2 KB bringen: Die beibehaltenen Fotoinformationen belegen davon %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be made to fit in %2 KB, even at 1 x 1 pixel</source>
        <translation>„%1“ lässt sich nicht auf %2 KB bringen, nicht einmal mit 1 x 1 Pixel</translation>
    </message>
    <message>
        <source>The result (%1 x %2) would %3; choose a smaller size</source>
        <translation>Das Ergebnis (%1 x %2) würde %3; wählen Sie eine kleinere Größe</translation>
    </message>
    <message>
        <source>need more memory than the program may use for one picture (%1, where the limit is %2: half of the physical memory, at most 2 GiB; kestrova-cli --memory-limit MB raises it)</source>
        <translation>mehr Arbeitsspeicher brauchen, als das Programm für ein Bild verwenden darf (%1, wobei die Grenze bei %2 liegt: die Hälfte des physischen Arbeitsspeichers, höchstens 2 GiB; kestrova-cli --memory-limit MB hebt sie an)</translation>
    </message>
    <message>
        <source>need more memory than the program may use for one picture (%1, where the limit is %2, as --memory-limit sets it)</source>
        <translation>mehr Arbeitsspeicher brauchen, als das Programm für ein Bild verwenden darf (%1, wobei die Grenze bei %2 liegt, wie --memory-limit sie setzt)</translation>
    </message>
    <message>
        <source>Choosing the quality needs %1 MB, over the memory limit of %2 MB</source>
        <translation>Die Wahl der Qualität braucht %1 MB, mehr als die Speichergrenze von %2 MB</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; as a %2 image: %3</source>
        <translation>„%1“ kann nicht als %2-Bild gelesen werden: %3</translation>
    </message>
    <message>
        <source>it has no pixels</source>
        <translation>es hat keine Pixel</translation>
    </message>
    <message>
        <source>it is %1 x %2 pixels, and a side of at most %3 can be read</source>
        <translation>es hat %1 x %2 Pixel, und eine Seite von höchstens %3 kann gelesen werden</translation>
    </message>
    <message>
        <source>its %1 x %2 pixels %3</source>
        <translation>seine %1 x %2 Pixel würden %3</translation>
    </message>
    <message>
        <source>its tiles of %1 x %2 pixels %3</source>
        <translation>seine Kacheln von %1 x %2 Pixeln würden %3</translation>
    </message>
    <message>
        <source>its strips of %1 x %2 pixels %3</source>
        <translation>seine Streifen von %1 x %2 Pixeln würden %3</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine normale Datei</translation>
    </message>
    <message>
        <source>It is a symbolic link to a file that does not exist</source>
        <translation>Sie ist eine symbolische Verknüpfung auf eine Datei, die es nicht gibt</translation>
    </message>
    <message>
        <source>It leads to the photo being resized, which was not changed</source>
        <translation>Sie führt zu dem Foto, das gerade skaliert wird; es wurde nicht verändert</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was moved or replaced while it was being resized; it was not overwritten</source>
        <translation>Die Datei „%1“ wurde während des Skalierens verschoben oder ersetzt; sie wurde nicht überschrieben</translation>
    </message>
    <message>
        <source>the file is damaged</source>
        <translation>die Datei ist beschädigt</translation>
    </message>
    <message>
        <source>the file is damaged or cut short</source>
        <translation>die Datei ist beschädigt oder abgeschnitten</translation>
    </message>
    <message>
        <source>the file holds no picture</source>
        <translation>die Datei enthält kein Bild</translation>
    </message>
    <message>
        <source>the picture&apos;s data is damaged or cut short</source>
        <translation>die Bilddaten sind beschädigt oder abgeschnitten</translation>
    </message>
    <message>
        <source>the file has no readable header</source>
        <translation>die Datei hat keinen lesbaren Kopf</translation>
    </message>
    <message>
        <source>the file has no header</source>
        <translation>die Datei hat keinen Kopf</translation>
    </message>
    <message>
        <source>the picture decodes to another size than the file says</source>
        <translation>das Bild wird in einer anderen Größe decodiert, als die Datei angibt</translation>
    </message>
    <message>
        <source>It is a symbolic link</source>
        <translation>Er ist eine symbolische Verknüpfung</translation>
    </message>
    <message>
        <source>It belongs to another user</source>
        <translation>Er gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>The file is empty</source>
        <translation>Die Datei ist leer</translation>
    </message>
    <message>
        <source>Progressive JPEG image has more than %1 scans; no photo needs that many, so the file was not decoded</source>
        <translation>Das progressive JPEG-Bild hat mehr als %1 Scans; kein Foto braucht so viele, daher wurde die Datei nicht decodiert</translation>
    </message>
    <message>
        <source>A colour profile of %1 bytes does not fit in a JPEG file</source>
        <translation>Ein Farbprofil von %1 Bytes passt nicht in eine JPEG-Datei</translation>
    </message>
</context>
<context>
    <name>kestrova::QtMessageBoxes</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
</context>
<context>
    <name>kestrova::TForm1</name>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>1 file of &quot;%1&quot; could not be added</source>
        <translation>1 Datei aus „%1“ konnte nicht hinzugefügt werden</translation>
    </message>
    <message>
        <source>%1 files of &quot;%2&quot; could not be added</source>
        <translation>%1 Dateien aus „%2“ konnten nicht hinzugefügt werden</translation>
    </message>
    <message>
        <source>%1 files could not be added</source>
        <translation>%1 Dateien konnten nicht hinzugefügt werden</translation>
    </message>
    <message>
        <source>Images cannot be added while a resize runs; add these again once it has ended</source>
        <translation>Während einer Größenänderung können keine Bilder hinzugefügt werden; fügen Sie diese danach erneut hinzu</translation>
    </message>
    <message>
        <source>This software has been provided free to you by %1 - Click HERE to discover how to make a full time passive income</source>
        <translation>Dieses Programm wird Ihnen kostenlos von %1 bereitgestellt - Klicken Sie HIER, um zu erfahren, wie Sie ein passives Vollzeiteinkommen erzielen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Stoppt...</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Skalieren</translation>
    </message>
    <message>
        <source> - closing after this file</source>
        <translation> - wird nach dieser Datei geschlossen</translation>
    </message>
</context>
<context>
    <name>kestrova::TForm2</name>
    <message>
        <source>Save into folder</source>
        <translation>In Ordner speichern</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Voreinstellung speichern</translation>
    </message>
    <message>
        <source>Name of the preset:</source>
        <translation>Name der Voreinstellung:</translation>
    </message>
    <message>
        <source>A preset named &quot;%1&quot; exists already. Do you want to replace it?</source>
        <translation>Eine Voreinstellung namens „%1“ gibt es bereits. Möchten Sie sie ersetzen?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot name a preset: a name must not be empty, &quot;.&quot; or &quot;..&quot;, nor hold &apos;/&apos; or control characters</source>
        <translation>„%1“ kann keine Voreinstellung benennen: Ein Name darf nicht leer, „.“ oder „..“ sein und weder „/“ noch Steuerzeichen enthalten</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Beispiel: %1</translation>
    </message>
</context>
<context>
    <name>kestrova::TForm3</name>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Open in file manager</source>
        <translation>Im Dateimanager öffnen</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
</context>
</TS>
