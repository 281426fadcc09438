<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>ImageListModel</name>
    <message>
        <source>Image Name</source>
        <translation>Nombre de la imagen</translation>
    </message>
    <message>
        <source>Dimensions</source>
        <translation>Dimensiones</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Tamaño</translation>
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
        <translation>¿Seguro que quiere vaciar la lista?</translation>
    </message>
</context>
<context>
    <name>ListedText</name>
    <message>
        <source>and %1 more</source>
        <translation>y %1 más</translation>
    </message>
</context>
<context>
    <name>ResizeCommands</name>
    <message>
        <source>Some images would be saved under the same name in &quot;%1&quot;, one replacing the other, so no image was resized. Untick all but one image of each name:</source>
        <translation>Algunas imágenes se guardarían con el mismo nombre en «%1», reemplazando una a otra, así que no se redimensionó ninguna imagen. Deje marcada solo una imagen de cada nombre:</translation>
    </message>
    <message>
        <source>The file name pattern would give some images the same name, one replacing the other, so no image was resized. Change the pattern, or untick all but one image of each name:</source>
        <translation>El patrón de nombre daría el mismo nombre a algunas imágenes, y una reemplazaría a la otra, así que no se redimensionó ninguna imagen. Cambie el patrón o desmarque todas menos una imagen de cada nombre:</translation>
    </message>
    <message>
        <source>There is no images in the list to resize</source>
        <translation>No hay imágenes en la lista para redimensionar</translation>
    </message>
    <message>
        <source>. No image was resized. Choose another folder under &quot;Advanced options&quot;, or untick &quot;Save into folder&quot; to save beside the originals.</source>
        <translation>. No se redimensionó ninguna imagen. Elija otra carpeta en «Opciones avanzadas», o desmarque «Guardar en la carpeta» para guardar junto a los originales.</translation>
    </message>
    <message>
        <source>Resize operation completed</source>
        <translation>Redimensionado terminado</translation>
    </message>
    <message>
        <source>Written with a warning:</source>
        <translation>Escrito con una advertencia:</translation>
    </message>
    <message>
        <source>1 image could not be resized; it stays in the list:</source>
        <translation>No se pudo redimensionar 1 imagen; sigue en la lista:</translation>
    </message>
    <message>
        <source>%1 images could not be resized; they stay in the list:</source>
        <translation>No se pudieron redimensionar %1 imágenes; siguen en la lista:</translation>
    </message>
    <message>
        <source>Calculating</source>
        <translation>Calculando</translation>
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
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>%1 of %2, about %3 left</source>
        <translation>%1 de %2, quedan unos %3</translation>
    </message>
    <message>
        <source>No image was written.</source>
        <translation>No se escribió ninguna imagen.</translation>
    </message>
    <message>
        <source>1 image was written in %1: %2 before, %3 now.</source>
        <translation>Se escribió 1 imagen en %1: %2 antes, %3 ahora.</translation>
    </message>
    <message>
        <source>%1 images were written in %2: %3 before, %4 now.</source>
        <translation>Se escribieron %1 imágenes en %2: %3 antes, %4 ahora.</translation>
    </message>
    <message>
        <source>, kept</source>
        <translation>, conservado</translation>
    </message>
    <message>
        <source>, quality %1</source>
        <translation>, calidad %1</translation>
    </message>
    <message>
        <source>Resize stopped: no image was resized; every image is still in the list.</source>
        <translation>Redimensionado detenido: no se redimensionó ninguna imagen; todas siguen en la lista.</translation>
    </message>
    <message>
        <source>Resize stopped: 1 image was resized; the others are still in the list.</source>
        <translation>Redimensionado detenido: se redimensionó 1 imagen; las demás siguen en la lista.</translation>
    </message>
    <message>
        <source>Resize stopped: %1 images were resized; the others are still in the list.</source>
        <translation>Redimensionado detenido: se redimensionaron %1 imágenes; las demás siguen en la lista.</translation>
    </message>
    <message>
        <source>under 1 s</source>
        <translation>menos de 1 s</translation>
    </message>
    <message>
        <source>No image was written in %1: %2 before, %3 now.</source>
        <translation>No se escribió ninguna imagen, en %1: %2 antes, %3 ahora.</translation>
    </message>
    <message>
        <source>1 original was kept as it was, being the smaller.</source>
        <translation>1 original se conservó tal cual, por ser el más pequeño.</translation>
    </message>
    <message>
        <source>%1 originals were kept as they were, being the smaller.</source>
        <translation>%1 originales se conservaron tal cual, por ser los más pequeños.</translation>
    </message>
</context>
<context>
    <name>ResizeOptionModel</name>
    <message>
        <source>%1% quality</source>
        <translation>calidad %1 %</translation>
    </message>
</context>
<context>
    <name>SummaryText</name>
    <message>
        <source>Shorter side %1 px</source>
        <translation>Lado corto %1 px</translation>
    </message>
    <message>
        <source>Longer side %1 px</source>
        <translation>Lado largo %1 px</translation>
    </message>
    <message>
        <source>Width %1 px</source>
        <translation>Ancho %1 px</translation>
    </message>
    <message>
        <source>Height %1 px</source>
        <translation>Alto %1 px</translation>
    </message>
    <message>
        <source>Within %1 x %2 px</source>
        <translation>Dentro de %1 x %2 px</translation>
    </message>
    <message>
        <source>Exactly %1 x %2 px, cropped</source>
        <translation>Exactamente %1 x %2 px, recortado</translation>
    </message>
    <message>
        <source>Percentage %1 %</source>
        <translation>Porcentaje %1 %</translation>
    </message>
    <message>
        <source>At most %1 megapixels</source>
        <translation>Como mucho %1 megapíxeles</translation>
    </message>
    <message>
        <source>quality chosen per photo</source>
        <translation>calidad elegida para cada foto</translation>
    </message>
    <message>
        <source>quality %1</source>
        <translation>calidad %1</translation>
    </message>
    <message>
        <source>at most %1 KB</source>
        <translation>como mucho %1 KB</translation>
    </message>
    <message>
        <source>into %1</source>
        <translation>en %1</translation>
    </message>
    <message>
        <source>overwrites the originals</source>
        <translation>sobrescribe los originales</translation>
    </message>
    <message>
        <source>beside each photo as NAME%1.jpg</source>
        <translation>junto a cada foto como NOMBRE%1.jpg</translation>
    </message>
    <message>
        <source>The images are in %1.</source>
        <translation>Las imágenes están en %1.</translation>
    </message>
    <message>
        <source>The images replaced their originals.</source>
        <translation>Las imágenes reemplazaron a sus originales.</translation>
    </message>
    <message>
        <source>The images are beside each photo, named NAME%1.jpg.</source>
        <translation>Las imágenes están junto a cada foto, con el nombre NOMBRE%1.jpg.</translation>
    </message>
    <message>
        <source>Longer side (advanced options)</source>
        <translation>Lado largo (opciones avanzadas)</translation>
    </message>
    <message>
        <source>Width (advanced options)</source>
        <translation>Ancho (opciones avanzadas)</translation>
    </message>
    <message>
        <source>Height (advanced options)</source>
        <translation>Alto (opciones avanzadas)</translation>
    </message>
    <message>
        <source>%1 (advanced options)</source>
        <translation>%1 (opciones avanzadas)</translation>
    </message>
    <message>
        <source>Quality chosen per photo (auto)</source>
        <translation>Calidad elegida para cada foto (auto)</translation>
    </message>
    <message>
        <source>Quality chosen to fit %1 KB</source>
        <translation>Calidad elegida para caber en %1 KB</translation>
    </message>
    <message>
        <source>Saved into %1</source>
        <translation>Guardadas en %1</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Resize options</source>
        <translation>Opciones de redimensionado</translation>
    </message>
    <message>
        <source>Maximum Width/Height</source>
        <translation>Longitud del lado corto</translation>
    </message>
    <message>
        <source>Custom size</source>
        <translation>Otro tamaño</translation>
    </message>
    <message>
        <source>Image Quality</source>
        <translation>Calidad de imagen</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Baja</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>Custom quality</source>
        <translation>Calidad personalizada</translation>
    </message>
    <message>
        <source>Save new image as</source>
        <translation>Guardar la nueva imagen</translation>
    </message>
    <message>
        <source>Overwrite original file</source>
        <translation>Sobrescribir el original</translation>
    </message>
    <message>
        <source>Save resized image with suffix as</source>
        <translation>Guardar con el sufijo</translation>
    </message>
    <message>
        <source>Advanced options</source>
        <translation>Opciones avanzadas</translation>
    </message>
    <message>
        <source>File Size Preview</source>
        <translation>Vista previa del tamaño</translation>
    </message>
    <message>
        <source>Calculate the new image file size</source>
        <translation>Calcular el tamaño del nuevo archivo</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>Calcular</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Escalar</translation>
    </message>
    <message>
        <source>Add image(s)</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Add from folder</source>
        <translation>De carpeta</translation>
    </message>
    <message>
        <source>List of images (tick the ones you want to resize)</source>
        <translation>Lista de imágenes (marque las que quiera redimensionar)</translation>
    </message>
    <message>
        <source>Add images from folder</source>
        <translation>Añadir imágenes de una carpeta</translation>
    </message>
    <message>
        <source>Remove selected image</source>
        <translation>Quitar la imagen seleccionada</translation>
    </message>
    <message>
        <source>Remove all images</source>
        <translation>Quitar todas las imágenes</translation>
    </message>
    <message>
        <source>Check all images</source>
        <translation>Marcar todas las imágenes</translation>
    </message>
    <message>
        <source>Uncheck all images</source>
        <translation>Desmarcar todas las imágenes</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Advanced options</source>
        <translation>Opciones avanzadas</translation>
    </message>
    <message>
        <source>Custom size of max dimension</source>
        <translation>Tamaño personalizado</translation>
    </message>
    <message>
        <source>Custom image quality</source>
        <translation>Calidad de imagen personalizada</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Baja</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>80% quality</source>
        <translation>calidad 80 %</translation>
    </message>
    <message>
        <source>Always on top</source>
        <translation>Siempre encima</translation>
    </message>
    <message>
        <source>Keep program &apos;always on top&apos;</source>
        <translation>Mantener el programa siempre encima</translation>
    </message>
    <message>
        <source>Close advanced options</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Resampling</source>
        <translation>Remuestreo</translation>
    </message>
    <message>
        <source>Exact (bilinear)</source>
        <translation>Exacto (bilineal)</translation>
    </message>
    <message>
        <source>Fine (Lanczos, shrink on load)</source>
        <translation>Fino (Lanczos, reduce al cargar)</translation>
    </message>
    <message>
        <source>Photo information</source>
        <translation>Información de la foto</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Calidad</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Saving</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Turn photos upright</source>
        <translation>Enderezar las fotos</translation>
    </message>
    <message>
        <source>Keep no other information</source>
        <translation>No conservar más información</translation>
    </message>
    <message>
        <source>Keep all but the location</source>
        <translation>Conservar todo menos la ubicación</translation>
    </message>
    <message>
        <source>Keep all information</source>
        <translation>Conservar toda la información</translation>
    </message>
    <message>
        <source>Keep each photo&apos;s date</source>
        <translation>Conservar la fecha de cada foto</translation>
    </message>
    <message>
        <source>Keep the originals in the Trash</source>
        <translation>Guardar los originales en la papelera</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Nombre de archivo</translation>
    </message>
    <message>
        <source>{name} and the suffix</source>
        <translation>{name} y el sufijo</translation>
    </message>
    <message>
        <source>{name}, {width}, {height}, {size}, {quality}, {date} and {n} are filled in for each photo</source>
        <translation>{name}, {width}, {height}, {size}, {quality}, {date} y {n} se rellenan para cada foto</translation>
    </message>
    <message>
        <source>Also make</source>
        <translation>Crear también</translation>
    </message>
    <message>
        <source>Further sizes, separated by commas: each photo is also made at each of them, named {name}_{size} unless the file name says otherwise</source>
        <translation>Más tamaños, separados por comas: cada foto se crea también en cada uno de ellos, con el nombre {name}_{size} salvo que el nombre de archivo diga otra cosa</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Ejemplo: %1</translation>
    </message>
    <message>
        <source>When overwriting, each original goes into the Trash, from which the file manager restores it</source>
        <translation>Al sobrescribir, cada original va a la papelera, desde donde el gestor de archivos lo restaura</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>The size on the main window is the:</source>
        <translation>El tamaño de la ventana principal es:</translation>
    </message>
    <message>
        <source>Shorter side</source>
        <translation>Lado corto</translation>
    </message>
    <message>
        <source>Longer side</source>
        <translation>Lado largo</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ancho</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Alto</translation>
    </message>
    <message>
        <source>Fit inside</source>
        <translation>Encajar en</translation>
    </message>
    <message>
        <source>Percentage</source>
        <translation>Porcentaje</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>Megapixels</source>
        <translation>Megapíxeles</translation>
    </message>
    <message>
        <source>Never enlarge a photo</source>
        <translation>No ampliar nunca una foto</translation>
    </message>
    <message>
        <source>Keep the original if it is smaller</source>
        <translation>Conservar el original si es más pequeño</translation>
    </message>
    <message>
        <source>Fill the box (crop)</source>
        <translation>Llenar el marco (recortar)</translation>
    </message>
    <message>
        <source>With Fit inside: every result is the box&apos;s size, and what sticks out is cropped</source>
        <translation>Con «Encajar en»: cada resultado tiene el tamaño del marco y lo que sobresale se recorta</translation>
    </message>
    <message>
        <source>Keep:</source>
        <translation>Conservar:</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Centro</translation>
    </message>
    <message>
        <source>Where the eye goes</source>
        <translation>Donde va la mirada</translation>
    </message>
    <message>
        <source>Which part of the photo the crop keeps: the middle, or where edges, strong colour and skin draw the eye</source>
        <translation>Qué parte de la foto conserva el recorte: el centro, o donde los bordes, los colores intensos y la piel atraen la mirada</translation>
    </message>
    <message>
        <source>File size</source>
        <translation>Tamaño del archivo</translation>
    </message>
    <message>
        <source>At most</source>
        <translation>Máximo</translation>
    </message>
    <message>
        <source> KB</source>
        <translation> KB</translation>
    </message>
    <message>
        <source>Lowest quality to try</source>
        <translation>Calidad mínima</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Codificación</translation>
    </message>
    <message>
        <source>Auto quality</source>
        <translation>Calidad auto</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Pequeña</translation>
    </message>
    <message>
        <source>Optimise file size</source>
        <translation>Optimizar el tamaño</translation>
    </message>
    <message>
        <source>Colour detail</source>
        <translation>Detalle de color</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Linear light (fine filter)</source>
        <translation>Luz lineal (filtro fino)</translation>
    </message>
    <message>
        <source>Sharpening</source>
        <translation>Enfoque</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Ligero</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Carpeta de salida</translation>
    </message>
    <message>
        <source>Save into folder</source>
        <translation>Guardar en la carpeta</translation>
    </message>
    <message>
        <source>Choose folder...</source>
        <translation>Elegir carpeta...</translation>
    </message>
    <message>
        <source>No folder chosen yet</source>
        <translation>Ninguna carpeta elegida</translation>
    </message>
    <message>
        <source>When a photo fails</source>
        <translation>Si una foto falla</translation>
    </message>
    <message>
        <source>Stop there</source>
        <translation>Detenerse ahí</translation>
    </message>
    <message>
        <source>Skip it and go on</source>
        <translation>Saltarla y seguir</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Ajustes guardados</translation>
    </message>
    <message>
        <source>Choose a preset</source>
        <translation>Elegir un ajuste</translation>
    </message>
    <message>
        <source>Sets the choices saved under this name</source>
        <translation>Aplica las opciones guardadas con este nombre</translation>
    </message>
    <message>
        <source>Save preset...</source>
        <translation>Guardar...</translation>
    </message>
    <message>
        <source>Saves the current choices under a name</source>
        <translation>Guarda las opciones actuales con un nombre</translation>
    </message>
    <message>
        <source>Convert colours to sRGB</source>
        <translation>Convertir los colores a sRGB</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Browse for image folder</source>
        <translation>Buscar carpeta de imágenes</translation>
    </message>
    <message>
        <source>Select folder that contains images</source>
        <translation>Seleccione la carpeta que contiene las imágenes</translation>
    </message>
    <message>
        <source>Selected folder:</source>
        <translation>Carpeta:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>TFormPreview</name>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Shows the original scaled to the same size instead of the result (Space)</source>
        <translation>Muestra el original escalado al mismo tamaño en lugar del resultado (Espacio)</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Shows every pixel of the result as one pixel of the screen (1)</source>
        <translation>Muestra cada píxel del resultado como un píxel de la pantalla (1)</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Fits the whole picture in the window (F)</source>
        <translation>Ajusta la imagen entera a la ventana (F)</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Ajustar</translation>
    </message>
</context>
<context>
    <name>kestrova::ErrorReport</name>
    <message>
        <source>Unknown error</source>
        <translation>Error desconocido</translation>
    </message>
</context>
<context>
    <name>kestrova::FolderTreeModel</name>
    <message>
        <source>Rename to %1 failed</source>
        <translation>No se pudo renombrar a %1</translation>
    </message>
</context>
<context>
    <name>kestrova::OpenPictureDialog</name>
    <message>
        <source>All (%1)</source>
        <translation>Todos (%1)</translation>
    </message>
</context>
<context>
    <name>kestrova::PreviewWindow</name>
    <message>
        <source>%1: %2 x %3 pixels, quality %4, %5 (%L6 bytes)</source>
        <translation>%1: %2 x %3 píxeles, calidad %4, %5 (%L6 bytes)</translation>
    </message>
    <message>
        <source>Original: the photo scaled to this size, before JPEG compression</source>
        <translation>Original: la foto escalada a este tamaño, antes de la compresión JPEG</translation>
    </message>
</context>
<context>
    <name>kestrova::Problem</name>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>No se puede abrir el archivo «%1». %2</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation>No se puede escribir el archivo «%1». %2</translation>
    </message>
    <message>
        <source>Cannot open folder &quot;%1&quot;. %2</source>
        <translation>No se puede abrir la carpeta «%1». %2</translation>
    </message>
    <message>
        <source>Cannot use the temporary folder &quot;%1&quot;. %2</source>
        <translation>No se puede usar la carpeta temporal «%1». %2</translation>
    </message>
    <message>
        <source>Unable to create directory %1. %2</source>
        <translation>No se puede crear la carpeta %1. %2</translation>
    </message>
    <message>
        <source>Cannot read the file: %1</source>
        <translation>No se puede leer el archivo: %1</translation>
    </message>
    <message>
        <source>JPEG error #%1</source>
        <translation>Error JPEG n.º %1</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Memoria insuficiente</translation>
    </message>
    <message>
        <source>Not enough memory to resize &quot;%1&quot;</source>
        <translation>Memoria insuficiente para redimensionar «%1»</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is damaged (%2); it was not overwritten</source>
        <translation>El archivo «%1» está dañado (%2); no se ha sobrescrito</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot; as &quot;%2&quot;: a file of that name exists already, and it was not replaced</source>
        <translation>No se puede guardar «%1» como «%2»: ya existe un archivo con ese nombre, y no se ha reemplazado</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot; with the suffix &quot;%2&quot;: that is the file&apos;s own name. The file was not changed</source>
        <translation>No se puede guardar «%1» con el sufijo «%2»: es el nombre del propio archivo. El archivo no se ha modificado</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a %2 image, and its resized JPEG cannot take its name. The file was not changed</source>
        <translation>«%1» es una imagen %2, y su JPEG redimensionado no puede tomar su nombre. El archivo no se ha modificado</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be made to fit in %2 KB: the photo information kept takes %3 of it</source>
        <translation>«%1» no cabe en %2 KB: la información de la foto que se conserva ocupa %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be made to fit in %2 KB, even at 1 x 1 pixel</source>
        <translation>«%1» no cabe en %2 KB, ni siquiera a 1 x 1 píxel</translation>
    </message>
    <message>
        <source>The result (%1 x %2) would %3; choose a smaller size</source>
        <translation>El resultado (%1 x %2) llegaría a %3; elija un tamaño menor</translation>
    </message>
    <message>
        <source>need more memory than the program may use for one picture (%1, where the limit is %2: half of the physical memory, at most 2 GiB; kestrova-cli --memory-limit MB raises it)</source>
        <translation>necesitar más memoria de la que el programa puede usar para una imagen (%1, donde el límite es %2: la mitad de la memoria física, como máximo 2 GiB; kestrova-cli --memory-limit MB lo aumenta)</translation>
    </message>
    <message>
        <source>need more memory than the program may use for one picture (%1, where the limit is %2, as --memory-limit sets it)</source>
        <translation>necesitar más memoria de la que el programa puede usar para una imagen (%1, donde el límite es %2, como lo fija --memory-limit)</translation>
    </message>
    <message>
        <source>Choosing the quality needs %1 MB, over the memory limit of %2 MB</source>
        <translation>Elegir la calidad necesita %1 MB, por encima del límite de memoria de %2 MB</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; as a %2 image: %3</source>
        <translation>No se puede leer «%1» como imagen %2: %3</translation>
    </message>
    <message>
        <source>it has no pixels</source>
        <translation>no tiene píxeles</translation>
    </message>
    <message>
        <source>it is %1 x %2 pixels, and a side of at most %3 can be read</source>
        <translation>tiene %1 x %2 píxeles, y se puede leer un lado de %3 como máximo</translation>
    </message>
    <message>
        <source>its %1 x %2 pixels %3</source>
        <translation>sus %1 x %2 píxeles llegarían a %3</translation>
    </message>
    <message>
        <source>its tiles of %1 x %2 pixels %3</source>
        <translation>sus mosaicos de %1 x %2 píxeles llegarían a %3</translation>
    </message>
    <message>
        <source>its strips of %1 x %2 pixels %3</source>
        <translation>sus franjas de %1 x %2 píxeles llegarían a %3</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>No es un archivo normal</translation>
    </message>
    <message>
        <source>It is a symbolic link to a file that does not exist</source>
        <translation>Es un enlace simbólico a un archivo que no existe</translation>
    </message>
    <message>
        <source>It leads to the photo being resized, which was not changed</source>
        <translation>Lleva a la foto que se está redimensionando, que no se ha modificado</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was moved or replaced while it was being resized; it was not overwritten</source>
        <translation>El archivo «%1» se movió o reemplazó mientras se redimensionaba; no se ha sobrescrito</translation>
    </message>
    <message>
        <source>the file is damaged</source>
        <translation>el archivo está dañado</translation>
    </message>
    <message>
        <source>the file is damaged or cut short</source>
        <translation>el archivo está dañado o cortado</translation>
    </message>
    <message>
        <source>the file holds no picture</source>
        <translation>el archivo no contiene ninguna imagen</translation>
    </message>
    <message>
        <source>the picture&apos;s data is damaged or cut short</source>
        <translation>los datos de la imagen están dañados o cortados</translation>
    </message>
    <message>
        <source>the file has no readable header</source>
        <translation>el archivo no tiene una cabecera legible</translation>
    </message>
    <message>
        <source>the file has no header</source>
        <translation>el archivo no tiene cabecera</translation>
    </message>
    <message>
        <source>the picture decodes to another size than the file says</source>
        <translation>la imagen se decodifica con otro tamaño del que indica el archivo</translation>
    </message>
    <message>
        <source>It is a symbolic link</source>
        <translation>Es un enlace simbólico</translation>
    </message>
    <message>
        <source>It belongs to another user</source>
        <translation>Pertenece a otro usuario</translation>
    </message>
    <message>
        <source>The file is empty</source>
        <translation>El archivo está vacío</translation>
    </message>
    <message>
        <source>Progressive JPEG image has more than %1 scans; no photo needs that many, so the file was not decoded</source>
        <translation>La imagen JPEG progresiva tiene más de %1 pasadas; ninguna foto necesita tantas, así que el archivo no se decodificó</translation>
    </message>
    <message>
        <source>A colour profile of %1 bytes does not fit in a JPEG file</source>
        <translation>Un perfil de color de %1 bytes no cabe en un archivo JPEG</translation>
    </message>
</context>
<context>
    <name>kestrova::QtMessageBoxes</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
</context>
<context>
    <name>kestrova::TForm1</name>
    <message>
        <source>and %1 more</source>
        <translation>y %1 más</translation>
    </message>
    <message>
        <source>1 file of &quot;%1&quot; could not be added</source>
        <translation>No se pudo añadir 1 archivo de «%1»</translation>
    </message>
    <message>
        <source>%1 files of &quot;%2&quot; could not be added</source>
        <translation>No se pudieron añadir %1 archivos de «%2»</translation>
    </message>
    <message>
        <source>%1 files could not be added</source>
        <translation>No se pudieron añadir %1 archivos</translation>
    </message>
    <message>
        <source>Images cannot be added while a resize runs; add these again once it has ended</source>
        <translation>No se pueden añadir imágenes mientras se redimensiona; vuelva a añadirlas cuando termine</translation>
    </message>
    <message>
        <source>This software has been provided free to you by %1 - Click HERE to discover how to make a full time passive income</source>
        <translation>Este programa se le ofrece gratis gracias a %1 - Haga clic AQUÍ para descubrir cómo obtener un ingreso pasivo a tiempo completo</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Parando...</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Escalar</translation>
    </message>
    <message>
        <source> - closing after this file</source>
        <translation> - se cerrará tras este archivo</translation>
    </message>
</context>
<context>
    <name>kestrova::TForm2</name>
    <message>
        <source>Save into folder</source>
        <translation>Guardar en la carpeta</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Guardar ajuste</translation>
    </message>
    <message>
        <source>Name of the preset:</source>
        <translation>Nombre del ajuste:</translation>
    </message>
    <message>
        <source>A preset named &quot;%1&quot; exists already. Do you want to replace it?</source>
        <translation>Ya existe un ajuste llamado «%1». ¿Quiere reemplazarlo?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot name a preset: a name must not be empty, &quot;.&quot; or &quot;..&quot;, nor hold &apos;/&apos; or control characters</source>
        <translation>«%1» no puede nombrar un ajuste: un nombre no puede estar vacío, ser «.» o «..», ni contener «/» o caracteres de control</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Ejemplo: %1</translation>
    </message>
</context>
<context>
    <name>kestrova::TForm3</name>
    <message>
        <source>Rename</source>
        <translation>Renombrar</translation>
    </message>
    <message>
        <source>Open in file manager</source>
        <translation>Abrir en el gestor de archivos</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
</context>
</TS>
