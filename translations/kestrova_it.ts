<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>ImageListModel</name>
    <message>
        <source>Image Name</source>
        <translation>Nome dell&apos;immagine</translation>
    </message>
    <message>
        <source>Dimensions</source>
        <translation>Dimensioni</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Peso</translation>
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
        <translation>Svuotare davvero l&apos;elenco?</translation>
    </message>
</context>
<context>
    <name>ListedText</name>
    <message>
        <source>and %1 more</source>
        <translation>e altri %1</translation>
    </message>
</context>
<context>
    <name>ResizeCommands</name>
    <message>
        <source>Some images would be saved under the same name in &quot;%1&quot;, one replacing the other, so no image was resized. Untick all but one image of each name:</source>
        <translation>Alcune immagini verrebbero salvate con lo stesso nome in &quot;%1&quot;, una al posto dell&apos;altra, quindi nessuna immagine è stata ridimensionata. Lasciare spuntata una sola immagine per ogni nome:</translation>
    </message>
    <message>
        <source>The file name pattern would give some images the same name, one replacing the other, so no image was resized. Change the pattern, or untick all but one image of each name:</source>
        <translation>Lo schema del nome darebbe lo stesso nome ad alcune immagini, l’una sostituirebbe l’altra, quindi nessuna immagine è stata ridimensionata. Cambia lo schema o deseleziona tutte le immagini di ogni nome tranne una:</translation>
    </message>
    <message>
        <source>Resize stopped: no image was resized; every image is still in the list</source>
        <translation>Ridimensionamento interrotto: nessuna immagine è stata ridimensionata; tutte le immagini sono ancora nell&apos;elenco</translation>
    </message>
    <message>
        <source>Resize stopped: 1 image was resized; the others are still in the list</source>
        <translation>Ridimensionamento interrotto: 1 immagine è stata ridimensionata; le altre sono ancora nell&apos;elenco</translation>
    </message>
    <message>
        <source>Resize stopped: %1 images were resized; the others are still in the list</source>
        <translation>Ridimensionamento interrotto: %1 immagini sono state ridimensionate; le altre sono ancora nell&apos;elenco</translation>
    </message>
    <message>
        <source>There is no images in the list to resize</source>
        <translation>Nell&apos;elenco non ci sono immagini da ridimensionare</translation>
    </message>
    <message>
        <source>. No image was resized. Choose another folder under &quot;Advanced options&quot;, or untick &quot;Save into folder&quot; to save beside the originals.</source>
        <translation>. Nessuna immagine è stata ridimensionata. Scegliere un&apos;altra cartella in &quot;Opzioni avanzate&quot;, oppure togliere la spunta a &quot;Salva nella cartella&quot; per salvare accanto agli originali.</translation>
    </message>
    <message>
        <source>Resize operation completed</source>
        <translation>Ridimensionamento completato</translation>
    </message>
    <message>
        <source>Written with a warning:</source>
        <translation>Scritto con un avviso:</translation>
    </message>
    <message>
        <source>1 image could not be resized; it stays in the list:</source>
        <translation>Non è stato possibile ridimensionare 1 immagine; rimane nell&apos;elenco:</translation>
    </message>
    <message>
        <source>%1 images could not be resized; they stay in the list:</source>
        <translation>Non è stato possibile ridimensionare %1 immagini; rimangono nell&apos;elenco:</translation>
    </message>
    <message>
        <source>Calculating</source>
        <translation>Calcolo in corso</translation>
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
        <translation>%1 di %2</translation>
    </message>
    <message>
        <source>%1 of %2, about %3 left</source>
        <translation>%1 di %2, mancano circa %3</translation>
    </message>
    <message>
        <source>No image was written.</source>
        <translation>Nessuna immagine è stata scritta.</translation>
    </message>
    <message>
        <source>1 image was written in %1: %2 before, %3 now.</source>
        <translation>1 immagine è stata scritta in %1: %2 prima, %3 ora.</translation>
    </message>
    <message>
        <source>%1 images were written in %2: %3 before, %4 now.</source>
        <translation>%1 immagini sono state scritte in %2: %3 prima, %4 ora.</translation>
    </message>
    <message>
        <source>, kept</source>
        <translation>, mantenuto</translation>
    </message>
    <message>
        <source>, quality %1</source>
        <translation>, qualità %1</translation>
    </message>
</context>
<context>
    <name>ResizeOptionModel</name>
    <message>
        <source>%1% quality</source>
        <translation>qualità %1%</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Resize options</source>
        <translation>Opzioni di ridimensionamento</translation>
    </message>
    <message>
        <source>Maximum Width/Height</source>
        <translation>Larghezza/altezza massima</translation>
    </message>
    <message>
        <source>Custom size</source>
        <translation>Altra misura</translation>
    </message>
    <message>
        <source>Image Quality</source>
        <translation>Qualità dell&apos;immagine</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Bassa</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>Custom quality</source>
        <translation>Qualità personalizzata</translation>
    </message>
    <message>
        <source>Save new image as</source>
        <translation>Salva la nuova immagine</translation>
    </message>
    <message>
        <source>Overwrite original file</source>
        <translation>Sovrascrivi l&apos;originale</translation>
    </message>
    <message>
        <source>Save resized image with suffix as</source>
        <translation>Salva con il suffisso</translation>
    </message>
    <message>
        <source>Advanced options</source>
        <translation>Opzioni avanzate</translation>
    </message>
    <message>
        <source>File Size Preview</source>
        <translation>Anteprima dimensione file</translation>
    </message>
    <message>
        <source>Calculate the new image file size</source>
        <translation>Calcola la dimensione del nuovo file</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>Calcola</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Scala</translation>
    </message>
    <message>
        <source>Add image(s)</source>
        <translation>Aggiungi</translation>
    </message>
    <message>
        <source>Add from folder</source>
        <translation>Da cartella</translation>
    </message>
    <message>
        <source>List of images (tick the ones you want to resize)</source>
        <translation>Elenco delle immagini (spuntare quelle da ridimensionare)</translation>
    </message>
    <message>
        <source>Add images from folder</source>
        <translation>Aggiungi immagini da una cartella</translation>
    </message>
    <message>
        <source>Remove selected image</source>
        <translation>Rimuovi l&apos;immagine selezionata</translation>
    </message>
    <message>
        <source>Remove all images</source>
        <translation>Rimuovi tutte le immagini</translation>
    </message>
    <message>
        <source>Check all images</source>
        <translation>Spunta tutte le immagini</translation>
    </message>
    <message>
        <source>Uncheck all images</source>
        <translation>Togli la spunta a tutte</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Advanced options</source>
        <translation>Opzioni avanzate</translation>
    </message>
    <message>
        <source>Custom size of max dimension</source>
        <translation>Dimensione personalizzata</translation>
    </message>
    <message>
        <source>Custom image quality</source>
        <translation>Qualità dell&apos;immagine personalizzata</translation>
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
        <translation>qualità 80%</translation>
    </message>
    <message>
        <source>Always on top</source>
        <translation>Sempre in primo piano</translation>
    </message>
    <message>
        <source>Keep program &apos;always on top&apos;</source>
        <translation>Mantieni il programma in primo piano</translation>
    </message>
    <message>
        <source>Close advanced options</source>
        <translation>Chiudi opzioni avanzate</translation>
    </message>
    <message>
        <source>Resampling</source>
        <translation>Ricampionamento</translation>
    </message>
    <message>
        <source>Exact (bilinear)</source>
        <translation>Esatto (bilineare)</translation>
    </message>
    <message>
        <source>Fine (Lanczos, shrink on load)</source>
        <translation>Fine (Lanczos, riduce al caricamento)</translation>
    </message>
    <message>
        <source>Photo information</source>
        <translation>Informazioni della foto</translation>
    </message>
    <message>
        <source>Turn photos upright</source>
        <translation>Raddrizza le foto</translation>
    </message>
    <message>
        <source>Keep no other information</source>
        <translation>Non conservare altre informazioni</translation>
    </message>
    <message>
        <source>Keep all but the location</source>
        <translation>Conserva tutto tranne la posizione</translation>
    </message>
    <message>
        <source>Keep all information</source>
        <translation>Conserva tutte le informazioni</translation>
    </message>
    <message>
        <source>Keep each photo&apos;s date</source>
        <translation>Mantieni la data di ogni foto</translation>
    </message>
    <message>
        <source>Keep the originals in the Trash</source>
        <translation>Conserva gli originali nel cestino</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Nome del file</translation>
    </message>
    <message>
        <source>{name} and the suffix</source>
        <translation>{name} e il suffisso</translation>
    </message>
    <message>
        <source>{name}, {width}, {height}, {size}, {quality}, {date} and {n} are filled in for each photo</source>
        <translation>{name}, {width}, {height}, {size}, {quality}, {date} e {n} vengono compilati per ogni foto</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Esempio: %1</translation>
    </message>
    <message>
        <source>When overwriting, each original goes into the Trash, from which the file manager restores it</source>
        <translation>Sovrascrivendo, ogni originale va nel cestino, da cui il gestore di file lo ripristina</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensione</translation>
    </message>
    <message>
        <source>The size on the main window is the:</source>
        <translation>La dimensione della finestra principale è:</translation>
    </message>
    <message>
        <source>Shorter side</source>
        <translation>Lato corto</translation>
    </message>
    <message>
        <source>Longer side</source>
        <translation>Lato lungo</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Larghezza</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Altezza</translation>
    </message>
    <message>
        <source>Fit inside</source>
        <translation>Adatta a</translation>
    </message>
    <message>
        <source>Percentage</source>
        <translation>Percentuale</translation>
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
        <translation>Non ingrandire mai una foto</translation>
    </message>
    <message>
        <source>Keep the original if it is smaller</source>
        <translation>Conserva l&apos;originale se è più piccolo</translation>
    </message>
    <message>
        <source>File size</source>
        <translation>Dimensione file</translation>
    </message>
    <message>
        <source>At most</source>
        <translation>Massimo</translation>
    </message>
    <message>
        <source> KB</source>
        <translation> KB</translation>
    </message>
    <message>
        <source>Lowest quality to try</source>
        <translation>Qualità minima</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Codifica</translation>
    </message>
    <message>
        <source>Auto quality</source>
        <translation>Qualità automatica</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Piccola</translation>
    </message>
    <message>
        <source>Optimise file size</source>
        <translation>Ottimizza dimensione</translation>
    </message>
    <message>
        <source>Colour detail</source>
        <translation>Dettaglio colore</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Linear light (fine filter)</source>
        <translation>Luce lineare (filtro fine)</translation>
    </message>
    <message>
        <source>Sharpening</source>
        <translation>Nitidezza</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Leggera</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Cartella di uscita</translation>
    </message>
    <message>
        <source>Save into folder</source>
        <translation>Salva nella cartella</translation>
    </message>
    <message>
        <source>Choose folder...</source>
        <translation>Scegli cartella...</translation>
    </message>
    <message>
        <source>No folder chosen yet</source>
        <translation>Nessuna cartella scelta</translation>
    </message>
    <message>
        <source>When a photo fails</source>
        <translation>Se una foto non riesce</translation>
    </message>
    <message>
        <source>Stop there</source>
        <translation>Fermati lì</translation>
    </message>
    <message>
        <source>Skip it and go on</source>
        <translation>Saltala e continua</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Preimpostazioni</translation>
    </message>
    <message>
        <source>Choose a preset</source>
        <translation>Scegli una preimpostazione</translation>
    </message>
    <message>
        <source>Sets the choices saved under this name</source>
        <translation>Applica le scelte salvate con questo nome</translation>
    </message>
    <message>
        <source>Save preset...</source>
        <translation>Salva...</translation>
    </message>
    <message>
        <source>Saves the current choices under a name</source>
        <translation>Salva le scelte attuali con un nome</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Browse for image folder</source>
        <translation>Sfoglia cartella immagini</translation>
    </message>
    <message>
        <source>Select folder that contains images</source>
        <translation>Selezionare la cartella che contiene le immagini</translation>
    </message>
    <message>
        <source>Selected folder:</source>
        <translation>Cartella:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>TFormPreview</name>
    <message>
        <source>Preview</source>
        <translation>Anteprima</translation>
    </message>
    <message>
        <source>Shows the original scaled to the same size instead of the result (Space)</source>
        <translation>Mostra l&apos;originale scalato alla stessa dimensione al posto del risultato (Spazio)</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Originale</translation>
    </message>
    <message>
        <source>Shows every pixel of the result as one pixel of the screen (1)</source>
        <translation>Mostra ogni pixel del risultato come un pixel dello schermo (1)</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Fits the whole picture in the window (F)</source>
        <translation>Adatta l&apos;intera immagine alla finestra (F)</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Adatta</translation>
    </message>
</context>
<context>
    <name>kestrova::ErrorReport</name>
    <message>
        <source>Unknown error</source>
        <translation>Errore sconosciuto</translation>
    </message>
</context>
<context>
    <name>kestrova::FolderTreeModel</name>
    <message>
        <source>Rename to %1 failed</source>
        <translation>Impossibile rinominare in %1</translation>
    </message>
</context>
<context>
    <name>kestrova::OpenPictureDialog</name>
    <message>
        <source>All (%1)</source>
        <translation>Tutti (%1)</translation>
    </message>
</context>
<context>
    <name>kestrova::PreviewWindow</name>
    <message>
        <source>%1: %2 x %3 pixels, quality %4, %5 (%L6 bytes)</source>
        <translation>%1: %2 x %3 pixel, qualità %4, %5 (%L6 byte)</translation>
    </message>
    <message>
        <source>Original: the photo scaled to this size, before JPEG compression</source>
        <translation>Originale: la foto scalata a questa dimensione, prima della compressione JPEG</translation>
    </message>
</context>
<context>
    <name>kestrova::QtMessageBoxes</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sì</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informazione</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
</context>
<context>
    <name>kestrova::TForm1</name>
    <message>
        <source>and %1 more</source>
        <translation>e altri %1</translation>
    </message>
    <message>
        <source>1 file of &quot;%1&quot; could not be added</source>
        <translation>Non è stato possibile aggiungere 1 file di &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 files of &quot;%2&quot; could not be added</source>
        <translation>Non è stato possibile aggiungere %1 file di &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1 files could not be added</source>
        <translation>Non è stato possibile aggiungere %1 file</translation>
    </message>
    <message>
        <source>Images cannot be added while a resize runs; add these again once it has ended</source>
        <translation>Non si possono aggiungere immagini durante un ridimensionamento; aggiungerle di nuovo quando è terminato</translation>
    </message>
    <message>
        <source>This software has been provided free to you by %1 - Click HERE to discover how to make a full time passive income</source>
        <translation>Questo programma le è offerto gratuitamente da %1 - Fare clic QUI per scoprire come ottenere una rendita passiva a tempo pieno</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Ferma</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Arresto...</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Scala</translation>
    </message>
    <message>
        <source> - closing after this file</source>
        <translation> - chiusura dopo questo file</translation>
    </message>
</context>
<context>
    <name>kestrova::TForm2</name>
    <message>
        <source>Save into folder</source>
        <translation>Salva nella cartella</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Salva preimpostazione</translation>
    </message>
    <message>
        <source>Name of the preset:</source>
        <translation>Nome della preimpostazione:</translation>
    </message>
    <message>
        <source>A preset named &quot;%1&quot; exists already. Do you want to replace it?</source>
        <translation>Esiste già una preimpostazione di nome &quot;%1&quot;. Sostituirla?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot name a preset: a name must not be empty, &quot;.&quot; or &quot;..&quot;, nor hold &apos;/&apos; or control characters</source>
        <translation>&quot;%1&quot; non può essere il nome di una preimpostazione: un nome non può essere vuoto, &quot;.&quot; o &quot;..&quot;, né contenere &quot;/&quot; o caratteri di controllo</translation>
    </message>
</context>
<context>
    <name>kestrova::TForm3</name>
    <message>
        <source>Rename</source>
        <translation>Rinomina</translation>
    </message>
    <message>
        <source>Open in file manager</source>
        <translation>Apri nel gestore file</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aggiorna</translation>
    </message>
</context>
</TS>
