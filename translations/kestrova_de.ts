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
        <source>Resize stopped: no image was resized; every image is still in the list</source>
        <translation>Größenänderung angehalten: kein Bild wurde geändert; alle Bilder sind noch in der Liste</translation>
    </message>
    <message>
        <source>Resize stopped: 1 image was resized; the others are still in the list</source>
        <translation>Größenänderung angehalten: 1 Bild wurde geändert; die anderen sind noch in der Liste</translation>
    </message>
    <message>
        <source>Resize stopped: %1 images were resized; the others are still in the list</source>
        <translation>Größenänderung angehalten: %1 Bilder wurden geändert; die anderen sind noch in der Liste</translation>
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
</context>
<context>
    <name>ResizeOptionModel</name>
    <message>
        <source>%1% quality</source>
        <translation>%1 % Qualität</translation>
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
        <translation>Maximale Breite/Höhe</translation>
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
        <translation>Eigene Größe der längsten Seite</translation>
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
