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
    <message>
        <source>Resize stopped: no image was resized; every image is still in the list.</source>
        <translation>Ridimensionamento interrotto: nessuna immagine è stata ridimensionata; tutte sono ancora nell&apos;elenco.</translation>
    </message>
    <message>
        <source>Resize stopped: 1 image was resized; the others are still in the list.</source>
        <translation>Ridimensionamento interrotto: 1 immagine è stata ridimensionata; le altre sono ancora nell&apos;elenco.</translation>
    </message>
    <message>
        <source>Resize stopped: %1 images were resized; the others are still in the list.</source>
        <translation>Ridimensionamento interrotto: %1 immagini sono state ridimensionate; le altre sono ancora nell&apos;elenco.</translation>
    </message>
    <message>
        <source>under 1 s</source>
        <translation>meno di 1 s</translation>
    </message>
    <message>
        <source>No image was written in %1: %2 before, %3 now.</source>
        <translation>Nessuna immagine è stata scritta, in %1: %2 prima, %3 ora.</translation>
    </message>
    <message>
        <source>1 original was kept as it was, being the smaller.</source>
        <translation>1 originale è stato tenuto com&apos;era, essendo il più piccolo.</translation>
    </message>
    <message>
        <source>%1 originals were kept as they were, being the smaller.</source>
        <translation>%1 originali sono stati tenuti com&apos;erano, essendo i più piccoli.</translation>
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
    <name>SummaryText</name>
    <message>
        <source>Shorter side %1 px</source>
        <translation>Lato corto %1 px</translation>
    </message>
    <message>
        <source>Longer side %1 px</source>
        <translation>Lato lungo %1 px</translation>
    </message>
    <message>
        <source>Width %1 px</source>
        <translation>Larghezza %1 px</translation>
    </message>
    <message>
        <source>Height %1 px</source>
        <translation>Altezza %1 px</translation>
    </message>
    <message>
        <source>Within %1 x %2 px</source>
        <translation>Entro %1 x %2 px</translation>
    </message>
    <message>
        <source>Exactly %1 x %2 px, cropped</source>
        <translation>Esattamente %1 x %2 px, ritagliato</translation>
    </message>
    <message>
        <source>Percentage %1 %</source>
        <translation>Percentuale %1 %</translation>
    </message>
    <message>
        <source>At most %1 megapixels</source>
        <translation>Al massimo %1 megapixel</translation>
    </message>
    <message>
        <source>quality chosen per photo</source>
        <translation>qualità scelta per ogni foto</translation>
    </message>
    <message>
        <source>quality %1</source>
        <translation>qualità %1</translation>
    </message>
    <message>
        <source>at most %1 KB</source>
        <translation>al massimo %1 KB</translation>
    </message>
    <message>
        <source>into %1</source>
        <translation>in %1</translation>
    </message>
    <message>
        <source>overwrites the originals</source>
        <translation>sovrascrive gli originali</translation>
    </message>
    <message>
        <source>beside each photo as NAME%1.jpg</source>
        <translation>accanto a ogni foto come NOME%1.jpg</translation>
    </message>
    <message>
        <source>The images are in %1.</source>
        <translation>Le immagini sono in %1.</translation>
    </message>
    <message>
        <source>The images replaced their originals.</source>
        <translation>Le immagini hanno sostituito i loro originali.</translation>
    </message>
    <message>
        <source>The images are beside each photo, named NAME%1.jpg.</source>
        <translation>Le immagini sono accanto a ogni foto, col nome NOME%1.jpg.</translation>
    </message>
    <message>
        <source>Longer side (advanced options)</source>
        <translation>Lato lungo (opzioni avanzate)</translation>
    </message>
    <message>
        <source>Width (advanced options)</source>
        <translation>Larghezza (opzioni avanzate)</translation>
    </message>
    <message>
        <source>Height (advanced options)</source>
        <translation>Altezza (opzioni avanzate)</translation>
    </message>
    <message>
        <source>%1 (advanced options)</source>
        <translation>%1 (opzioni avanzate)</translation>
    </message>
    <message>
        <source>Quality chosen per photo (auto)</source>
        <translation>Qualità scelta per ogni foto (auto)</translation>
    </message>
    <message>
        <source>Quality chosen to fit %1 KB</source>
        <translation>Qualità scelta per stare in %1 KB</translation>
    </message>
    <message>
        <source>Saved into %1</source>
        <translation>Salvate in %1</translation>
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
        <translation>Lunghezza del lato corto</translation>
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
        <source>Quality</source>
        <translation>Qualità</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Saving</source>
        <translation>Salvataggio</translation>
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
        <source>Also make</source>
        <translation>Crea anche</translation>
    </message>
    <message>
        <source>Further sizes, separated by commas: each photo is also made at each of them, named {name}_{size} unless the file name says otherwise</source>
        <translation>Altre dimensioni, separate da virgole: ogni foto viene creata anche in ciascuna di esse, con il nome {name}_{size} a meno che il nome del file non dica altro</translation>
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
        <source>Fill the box (crop)</source>
        <translation>Riempi il riquadro (ritaglia)</translation>
    </message>
    <message>
        <source>With Fit inside: every result is the box&apos;s size, and what sticks out is cropped</source>
        <translation>Con «Adatta a»: ogni risultato ha le dimensioni del riquadro e ciò che sporge viene ritagliato</translation>
    </message>
    <message>
        <source>Keep:</source>
        <translation>Mantieni:</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Centro</translation>
    </message>
    <message>
        <source>Where the eye goes</source>
        <translation>Dove va lo sguardo</translation>
    </message>
    <message>
        <source>Which part of the photo the crop keeps: the middle, or where edges, strong colour and skin draw the eye</source>
        <translation>Quale parte della foto mantiene il ritaglio: il centro, o dove bordi, colori intensi e pelle attirano lo sguardo</translation>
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
    <message>
        <source>Convert colours to sRGB</source>
        <translation>Converti i colori in sRGB</translation>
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
    <name>kestrova::Problem</name>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Impossibile aprire il file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation>Impossibile scrivere il file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Cannot open folder &quot;%1&quot;. %2</source>
        <translation>Impossibile aprire la cartella &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Cannot use the temporary folder &quot;%1&quot;. %2</source>
        <translation>Impossibile usare la cartella temporanea &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Unable to create directory %1. %2</source>
        <translation>Impossibile creare la cartella %1. %2</translation>
    </message>
    <message>
        <source>Cannot read the file: %1</source>
        <translation>Impossibile leggere il file: %1</translation>
    </message>
    <message>
        <source>JPEG error #%1</source>
        <translation>Errore JPEG n. %1</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Memoria insufficiente</translation>
    </message>
    <message>
        <source>Not enough memory to resize &quot;%1&quot;</source>
        <translation>Memoria insufficiente per ridimensionare &quot;%1&quot;</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is damaged (%2); it was not overwritten</source>
        <translation>Il file &quot;%1&quot; è danneggiato (%2); non è stato sovrascritto</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot; as &quot;%2&quot;: a file of that name exists already, and it was not replaced</source>
        <translation>Impossibile salvare &quot;%1&quot; come &quot;%2&quot;: esiste già un file con quel nome, e non è stato sostituito</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot; with the suffix &quot;%2&quot;: that is the file&apos;s own name. The file was not changed</source>
        <translation>Impossibile salvare &quot;%1&quot; con il suffisso &quot;%2&quot;: è il nome del file stesso. Il file non è stato modificato</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a %2 image, and its resized JPEG cannot take its name. The file was not changed</source>
        <translation>&quot;%1&quot; è un&apos;immagine %2, e il suo JPEG ridimensionato non può prenderne il nome. Il file non è stato modificato</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be made to fit in %2 KB: the photo information kept takes %3 of it</source>
        <translation>&quot;%1&quot; non può stare in %2 KB: le informazioni della foto mantenute ne occupano %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be made to fit in %2 KB, even at 1 x 1 pixel</source>
        <translation>&quot;%1&quot; non può stare in %2 KB, nemmeno a 1 x 1 pixel</translation>
    </message>
    <message>
        <source>The result (%1 x %2) would %3; choose a smaller size</source>
        <translation>Il risultato (%1 x %2) dovrebbe %3; scegliere una dimensione più piccola</translation>
    </message>
    <message>
        <source>need more memory than the program may use for one picture (%1, where the limit is %2: half of the physical memory, at most 2 GiB; kestrova-cli --memory-limit MB raises it)</source>
        <translation>richiedere più memoria di quella che il programma può usare per un&apos;immagine (%1, dove il limite è %2: metà della memoria fisica, al massimo 2 GiB; kestrova-cli --memory-limit MB lo aumenta)</translation>
    </message>
    <message>
        <source>need more memory than the program may use for one picture (%1, where the limit is %2, as --memory-limit sets it)</source>
        <translation>richiedere più memoria di quella che il programma può usare per un&apos;immagine (%1, dove il limite è %2, come lo imposta --memory-limit)</translation>
    </message>
    <message>
        <source>Choosing the quality needs %1 MB, over the memory limit of %2 MB</source>
        <translation>La scelta della qualità richiede %1 MB, oltre il limite di memoria di %2 MB</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; as a %2 image: %3</source>
        <translation>Impossibile leggere &quot;%1&quot; come immagine %2: %3</translation>
    </message>
    <message>
        <source>it has no pixels</source>
        <translation>non ha pixel</translation>
    </message>
    <message>
        <source>it is %1 x %2 pixels, and a side of at most %3 can be read</source>
        <translation>è di %1 x %2 pixel, e si può leggere un lato di al massimo %3</translation>
    </message>
    <message>
        <source>its %1 x %2 pixels %3</source>
        <translation>i suoi %1 x %2 pixel dovrebbero %3</translation>
    </message>
    <message>
        <source>its tiles of %1 x %2 pixels %3</source>
        <translation>le sue tessere di %1 x %2 pixel dovrebbero %3</translation>
    </message>
    <message>
        <source>its strips of %1 x %2 pixels %3</source>
        <translation>le sue strisce di %1 x %2 pixel dovrebbero %3</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Non è un file normale</translation>
    </message>
    <message>
        <source>It is a symbolic link to a file that does not exist</source>
        <translation>È un collegamento simbolico a un file che non esiste</translation>
    </message>
    <message>
        <source>It leads to the photo being resized, which was not changed</source>
        <translation>Porta alla foto in corso di ridimensionamento, che non è stata modificata</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was moved or replaced while it was being resized; it was not overwritten</source>
        <translation>Il file &quot;%1&quot; è stato spostato o sostituito durante il ridimensionamento; non è stato sovrascritto</translation>
    </message>
    <message>
        <source>the file is damaged</source>
        <translation>il file è danneggiato</translation>
    </message>
    <message>
        <source>the file is damaged or cut short</source>
        <translation>il file è danneggiato o troncato</translation>
    </message>
    <message>
        <source>the file holds no picture</source>
        <translation>il file non contiene alcuna immagine</translation>
    </message>
    <message>
        <source>the picture&apos;s data is damaged or cut short</source>
        <translation>i dati dell&apos;immagine sono danneggiati o troncati</translation>
    </message>
    <message>
        <source>the file has no readable header</source>
        <translation>il file non ha un&apos;intestazione leggibile</translation>
    </message>
    <message>
        <source>the file has no header</source>
        <translation>il file non ha un&apos;intestazione</translation>
    </message>
    <message>
        <source>the picture decodes to another size than the file says</source>
        <translation>l&apos;immagine si decodifica a una dimensione diversa da quella indicata dal file</translation>
    </message>
    <message>
        <source>It is a symbolic link</source>
        <translation>È un collegamento simbolico</translation>
    </message>
    <message>
        <source>It belongs to another user</source>
        <translation>Appartiene a un altro utente</translation>
    </message>
    <message>
        <source>The file is empty</source>
        <translation>Il file è vuoto</translation>
    </message>
    <message>
        <source>Progressive JPEG image has more than %1 scans; no photo needs that many, so the file was not decoded</source>
        <translation>L&apos;immagine JPEG progressiva ha più di %1 scansioni; nessuna foto ne ha bisogno di così tante, quindi il file non è stato decodificato</translation>
    </message>
    <message>
        <source>A colour profile of %1 bytes does not fit in a JPEG file</source>
        <translation>Un profilo colore di %1 byte non entra in un file JPEG</translation>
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
    <message>
        <source>Example: %1</source>
        <translation>Esempio: %1</translation>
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
