<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>ImageListModel</name>
    <message>
        <source>Image Name</source>
        <translation>Nom de l&apos;image</translation>
    </message>
    <message>
        <source>Dimensions</source>
        <translation>Dimensions</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>%1 Kb</source>
        <translation>%1 Ko</translation>
    </message>
</context>
<context>
    <name>ListCommands</name>
    <message>
        <source>Are you sure you want to clear the list?</source>
        <translation>Voulez-vous vraiment vider la liste ?</translation>
    </message>
</context>
<context>
    <name>ListedText</name>
    <message>
        <source>and %1 more</source>
        <translation>et %1 de plus</translation>
    </message>
</context>
<context>
    <name>ResizeCommands</name>
    <message>
        <source>Some images would be saved under the same name in &quot;%1&quot;, one replacing the other, so no image was resized. Untick all but one image of each name:</source>
        <translation>Certaines images seraient enregistrées sous le même nom dans « %1 », l&apos;une remplaçant l&apos;autre ; aucune image n&apos;a donc été redimensionnée. Ne cochez qu&apos;une image de chaque nom :</translation>
    </message>
    <message>
        <source>The file name pattern would give some images the same name, one replacing the other, so no image was resized. Change the pattern, or untick all but one image of each name:</source>
        <translation>Le modèle de nom donnerait le même nom à certaines images, l’une remplaçant l’autre, donc aucune image n’a été redimensionnée. Changez le modèle, ou décochez toutes les images de chaque nom sauf une :</translation>
    </message>
    <message>
        <source>There is no images in the list to resize</source>
        <translation>La liste ne contient aucune image à redimensionner</translation>
    </message>
    <message>
        <source>. No image was resized. Choose another folder under &quot;Advanced options&quot;, or untick &quot;Save into folder&quot; to save beside the originals.</source>
        <translation>. Aucune image n&apos;a été redimensionnée. Choisissez un autre dossier dans « Options avancées », ou décochez « Enregistrer dans le dossier » pour enregistrer à côté des originaux.</translation>
    </message>
    <message>
        <source>Resize operation completed</source>
        <translation>Redimensionnement terminé</translation>
    </message>
    <message>
        <source>Written with a warning:</source>
        <translation>Écrit avec un avertissement :</translation>
    </message>
    <message>
        <source>1 image could not be resized; it stays in the list:</source>
        <translation>1 image n&apos;a pas pu être redimensionnée ; elle reste dans la liste :</translation>
    </message>
    <message>
        <source>%1 images could not be resized; they stay in the list:</source>
        <translation>%1 images n&apos;ont pas pu être redimensionnées ; elles restent dans la liste :</translation>
    </message>
    <message>
        <source>Calculating</source>
        <translation>Calcul en cours</translation>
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
        <translation>%1 Mo</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>%1 of %2, about %3 left</source>
        <translation>%1 sur %2, encore environ %3</translation>
    </message>
    <message>
        <source>No image was written.</source>
        <translation>Aucune image n&apos;a été écrite.</translation>
    </message>
    <message>
        <source>1 image was written in %1: %2 before, %3 now.</source>
        <translation>1 image a été écrite en %1 : %2 avant, %3 maintenant.</translation>
    </message>
    <message>
        <source>%1 images were written in %2: %3 before, %4 now.</source>
        <translation>%1 images ont été écrites en %2 : %3 avant, %4 maintenant.</translation>
    </message>
    <message>
        <source>, kept</source>
        <translation>, conservé</translation>
    </message>
    <message>
        <source>, quality %1</source>
        <translation>, qualité %1</translation>
    </message>
    <message>
        <source>Resize stopped: no image was resized; every image is still in the list.</source>
        <translation>Redimensionnement arrêté : aucune image n&apos;a été redimensionnée ; toutes les images sont encore dans la liste.</translation>
    </message>
    <message>
        <source>Resize stopped: 1 image was resized; the others are still in the list.</source>
        <translation>Redimensionnement arrêté : 1 image a été redimensionnée ; les autres sont encore dans la liste.</translation>
    </message>
    <message>
        <source>Resize stopped: %1 images were resized; the others are still in the list.</source>
        <translation>Redimensionnement arrêté : %1 images ont été redimensionnées ; les autres sont encore dans la liste.</translation>
    </message>
    <message>
        <source>under 1 s</source>
        <translation>moins de 1 s</translation>
    </message>
    <message>
        <source>No image was written in %1: %2 before, %3 now.</source>
        <translation>Aucune image n&apos;a été écrite, en %1 : %2 avant, %3 maintenant.</translation>
    </message>
    <message>
        <source>1 original was kept as it was, being the smaller.</source>
        <translation>1 original a été gardé tel quel, étant le plus petit.</translation>
    </message>
    <message>
        <source>%1 originals were kept as they were, being the smaller.</source>
        <translation>%1 originaux ont été gardés tels quels, étant les plus petits.</translation>
    </message>
</context>
<context>
    <name>ResizeOptionModel</name>
    <message>
        <source>%1% quality</source>
        <translation>qualité %1 %</translation>
    </message>
</context>
<context>
    <name>SummaryText</name>
    <message>
        <source>Shorter side %1 px</source>
        <translation>Petit côté %1 px</translation>
    </message>
    <message>
        <source>Longer side %1 px</source>
        <translation>Grand côté %1 px</translation>
    </message>
    <message>
        <source>Width %1 px</source>
        <translation>Largeur %1 px</translation>
    </message>
    <message>
        <source>Height %1 px</source>
        <translation>Hauteur %1 px</translation>
    </message>
    <message>
        <source>Within %1 x %2 px</source>
        <translation>Dans %1 x %2 px</translation>
    </message>
    <message>
        <source>Exactly %1 x %2 px, cropped</source>
        <translation>Exactement %1 x %2 px, recadré</translation>
    </message>
    <message>
        <source>Percentage %1 %</source>
        <translation>Pourcentage %1 %</translation>
    </message>
    <message>
        <source>At most %1 megapixels</source>
        <translation>Au plus %1 mégapixels</translation>
    </message>
    <message>
        <source>quality chosen per photo</source>
        <translation>qualité choisie pour chaque photo</translation>
    </message>
    <message>
        <source>quality %1</source>
        <translation>qualité %1</translation>
    </message>
    <message>
        <source>at most %1 KB</source>
        <translation>au plus %1 Ko</translation>
    </message>
    <message>
        <source>into %1</source>
        <translation>dans %1</translation>
    </message>
    <message>
        <source>overwrites the originals</source>
        <translation>remplace les originaux</translation>
    </message>
    <message>
        <source>beside each photo as NAME%1.jpg</source>
        <translation>à côté de chaque photo sous NOM%1.jpg</translation>
    </message>
    <message>
        <source>The images are in %1.</source>
        <translation>Les images sont dans %1.</translation>
    </message>
    <message>
        <source>The images replaced their originals.</source>
        <translation>Les images ont remplacé leurs originaux.</translation>
    </message>
    <message>
        <source>The images are beside each photo, named NAME%1.jpg.</source>
        <translation>Les images sont à côté de chaque photo, sous le nom NOM%1.jpg.</translation>
    </message>
    <message>
        <source>Longer side (advanced options)</source>
        <translation>Grand côté (options avancées)</translation>
    </message>
    <message>
        <source>Width (advanced options)</source>
        <translation>Largeur (options avancées)</translation>
    </message>
    <message>
        <source>Height (advanced options)</source>
        <translation>Hauteur (options avancées)</translation>
    </message>
    <message>
        <source>%1 (advanced options)</source>
        <translation>%1 (options avancées)</translation>
    </message>
    <message>
        <source>Quality chosen per photo (auto)</source>
        <translation>Qualité choisie pour chaque photo (auto)</translation>
    </message>
    <message>
        <source>Quality chosen to fit %1 KB</source>
        <translation>Qualité choisie pour tenir en %1 Ko</translation>
    </message>
    <message>
        <source>Saved into %1</source>
        <translation>Enregistrées dans %1</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Resize options</source>
        <translation>Options de redimensionnement</translation>
    </message>
    <message>
        <source>Maximum Width/Height</source>
        <translation>Longueur du petit côté</translation>
    </message>
    <message>
        <source>Custom size</source>
        <translation>Autre taille</translation>
    </message>
    <message>
        <source>Image Quality</source>
        <translation>Qualité de l&apos;image</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Basse</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Haute</translation>
    </message>
    <message>
        <source>Custom quality</source>
        <translation>Qualité personnalisée</translation>
    </message>
    <message>
        <source>Save new image as</source>
        <translation>Enregistrer la nouvelle image</translation>
    </message>
    <message>
        <source>Overwrite original file</source>
        <translation>Remplacer l&apos;original</translation>
    </message>
    <message>
        <source>Save resized image with suffix as</source>
        <translation>Enregistrer avec le suffixe</translation>
    </message>
    <message>
        <source>Advanced options</source>
        <translation>Options avancées</translation>
    </message>
    <message>
        <source>File Size Preview</source>
        <translation>Aperçu de la taille</translation>
    </message>
    <message>
        <source>Calculate the new image file size</source>
        <translation>Calculer la taille du nouveau fichier</translation>
    </message>
    <message>
        <source>Calculate</source>
        <translation>Calculer</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Add image(s)</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Add from folder</source>
        <translation>D&apos;un dossier</translation>
    </message>
    <message>
        <source>List of images (tick the ones you want to resize)</source>
        <translation>Liste des images (cochez celles à redimensionner)</translation>
    </message>
    <message>
        <source>Add images from folder</source>
        <translation>Ajouter les images d&apos;un dossier</translation>
    </message>
    <message>
        <source>Remove selected image</source>
        <translation>Retirer l&apos;image sélectionnée</translation>
    </message>
    <message>
        <source>Remove all images</source>
        <translation>Retirer toutes les images</translation>
    </message>
    <message>
        <source>Check all images</source>
        <translation>Cocher toutes les images</translation>
    </message>
    <message>
        <source>Uncheck all images</source>
        <translation>Décocher toutes les images</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Advanced options</source>
        <translation>Options avancées</translation>
    </message>
    <message>
        <source>Custom size of max dimension</source>
        <translation>Taille personnalisée</translation>
    </message>
    <message>
        <source>Custom image quality</source>
        <translation>Qualité d&apos;image personnalisée</translation>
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
        <translation>qualité 80 %</translation>
    </message>
    <message>
        <source>Always on top</source>
        <translation>Toujours au premier plan</translation>
    </message>
    <message>
        <source>Keep program &apos;always on top&apos;</source>
        <translation>Garder le programme au premier plan</translation>
    </message>
    <message>
        <source>Close advanced options</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Resampling</source>
        <translation>Rééchantillonnage</translation>
    </message>
    <message>
        <source>Exact (bilinear)</source>
        <translation>Exact (bilinéaire)</translation>
    </message>
    <message>
        <source>Fine (Lanczos, shrink on load)</source>
        <translation>Fin (Lanczos, réduit au chargement)</translation>
    </message>
    <message>
        <source>Photo information</source>
        <translation>Informations de la photo</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Photo</translation>
    </message>
    <message>
        <source>Saving</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Turn photos upright</source>
        <translation>Redresser les photos</translation>
    </message>
    <message>
        <source>Keep no other information</source>
        <translation>Ne garder aucune autre information</translation>
    </message>
    <message>
        <source>Keep all but the location</source>
        <translation>Tout garder sauf le lieu</translation>
    </message>
    <message>
        <source>Keep all information</source>
        <translation>Garder toutes les informations</translation>
    </message>
    <message>
        <source>Keep each photo&apos;s date</source>
        <translation>Conserver la date de chaque photo</translation>
    </message>
    <message>
        <source>Keep the originals in the Trash</source>
        <translation>Garder les originaux dans la corbeille</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Nom de fichier</translation>
    </message>
    <message>
        <source>{name} and the suffix</source>
        <translation>{name} et le suffixe</translation>
    </message>
    <message>
        <source>{name}, {width}, {height}, {size}, {quality}, {date} and {n} are filled in for each photo</source>
        <translation>{name}, {width}, {height}, {size}, {quality}, {date} et {n} sont remplis pour chaque photo</translation>
    </message>
    <message>
        <source>Also make</source>
        <translation>Créer aussi</translation>
    </message>
    <message>
        <source>Further sizes, separated by commas: each photo is also made at each of them, named {name}_{size} unless the file name says otherwise</source>
        <translation>D&apos;autres tailles, séparées par des virgules : chaque photo est aussi créée dans chacune d&apos;elles, nommée {name}_{size} sauf si le nom de fichier dit autre chose</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Exemple : %1</translation>
    </message>
    <message>
        <source>When overwriting, each original goes into the Trash, from which the file manager restores it</source>
        <translation>En écrasant, chaque original va dans la corbeille, d’où le gestionnaire de fichiers le restaure</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>The size on the main window is the:</source>
        <translation>La taille de la fenêtre principale est :</translation>
    </message>
    <message>
        <source>Shorter side</source>
        <translation>Petit côté</translation>
    </message>
    <message>
        <source>Longer side</source>
        <translation>Grand côté</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Hauteur</translation>
    </message>
    <message>
        <source>Fit inside</source>
        <translation>Tenir dans</translation>
    </message>
    <message>
        <source>Percentage</source>
        <translation>Pourcentage</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>Megapixels</source>
        <translation>Mégapixels</translation>
    </message>
    <message>
        <source>Never enlarge a photo</source>
        <translation>Ne jamais agrandir une photo</translation>
    </message>
    <message>
        <source>Keep the original if it is smaller</source>
        <translation>Garder l&apos;original s&apos;il est plus petit</translation>
    </message>
    <message>
        <source>Fill the box (crop)</source>
        <translation>Remplir le cadre (recadrer)</translation>
    </message>
    <message>
        <source>With Fit inside: every result is the box&apos;s size, and what sticks out is cropped</source>
        <translation>Avec « Tenir dans » : chaque résultat a la taille du cadre, et ce qui dépasse est coupé</translation>
    </message>
    <message>
        <source>Keep:</source>
        <translation>Garder :</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Where the eye goes</source>
        <translation>Là où va le regard</translation>
    </message>
    <message>
        <source>Which part of the photo the crop keeps: the middle, or where edges, strong colour and skin draw the eye</source>
        <translation>Quelle partie de la photo le recadrage garde : le milieu, ou l’endroit où les contours, les couleurs vives et la peau attirent le regard</translation>
    </message>
    <message>
        <source>File size</source>
        <translation>Taille du fichier</translation>
    </message>
    <message>
        <source>At most</source>
        <translation>Au plus</translation>
    </message>
    <message>
        <source> KB</source>
        <translation> Ko</translation>
    </message>
    <message>
        <source>Lowest quality to try</source>
        <translation>Qualité minimale</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Encodage</translation>
    </message>
    <message>
        <source>Auto quality</source>
        <translation>Qualité auto</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Petite</translation>
    </message>
    <message>
        <source>Optimise file size</source>
        <translation>Optimiser la taille</translation>
    </message>
    <message>
        <source>Colour detail</source>
        <translation>Détail couleur</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Linear light (fine filter)</source>
        <translation>Lumière linéaire (filtre fin)</translation>
    </message>
    <message>
        <source>Sharpening</source>
        <translation>Netteté</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Léger</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Dossier de sortie</translation>
    </message>
    <message>
        <source>Save into folder</source>
        <translation>Dans un dossier</translation>
    </message>
    <message>
        <source>Choose folder...</source>
        <translation>Choisir le dossier...</translation>
    </message>
    <message>
        <source>No folder chosen yet</source>
        <translation>Aucun dossier choisi</translation>
    </message>
    <message>
        <source>When a photo fails</source>
        <translation>Quand une photo échoue</translation>
    </message>
    <message>
        <source>Stop there</source>
        <translation>S&apos;arrêter là</translation>
    </message>
    <message>
        <source>Skip it and go on</source>
        <translation>La sauter et continuer</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Choose a preset</source>
        <translation>Choisir un préréglage</translation>
    </message>
    <message>
        <source>Sets the choices saved under this name</source>
        <translation>Applique les choix enregistrés sous ce nom</translation>
    </message>
    <message>
        <source>Save preset...</source>
        <translation>Enregistrer...</translation>
    </message>
    <message>
        <source>Saves the current choices under a name</source>
        <translation>Enregistre les choix actuels sous un nom</translation>
    </message>
    <message>
        <source>Convert colours to sRGB</source>
        <translation>Convertir les couleurs en sRGB</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Browse for image folder</source>
        <translation>Parcourir le dossier d&apos;images</translation>
    </message>
    <message>
        <source>Select folder that contains images</source>
        <translation>Sélectionnez le dossier qui contient les images</translation>
    </message>
    <message>
        <source>Selected folder:</source>
        <translation>Dossier :</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>TFormPreview</name>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Shows the original scaled to the same size instead of the result (Space)</source>
        <translation>Affiche l&apos;original mis à la même taille à la place du résultat (Espace)</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Shows every pixel of the result as one pixel of the screen (1)</source>
        <translation>Affiche chaque pixel du résultat comme un pixel de l&apos;écran (1)</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Fits the whole picture in the window (F)</source>
        <translation>Ajuste l&apos;image entière à la fenêtre (F)</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Ajuster</translation>
    </message>
</context>
<context>
    <name>kestrova::ErrorReport</name>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
</context>
<context>
    <name>kestrova::FolderTreeModel</name>
    <message>
        <source>Rename to %1 failed</source>
        <translation>Échec du renommage en %1</translation>
    </message>
</context>
<context>
    <name>kestrova::OpenPictureDialog</name>
    <message>
        <source>All (%1)</source>
        <translation>Tous (%1)</translation>
    </message>
</context>
<context>
    <name>kestrova::PreviewWindow</name>
    <message>
        <source>%1: %2 x %3 pixels, quality %4, %5 (%L6 bytes)</source>
        <translation>%1 : %2 x %3 pixels, qualité %4, %5 (%L6 octets)</translation>
    </message>
    <message>
        <source>Original: the photo scaled to this size, before JPEG compression</source>
        <translation>Original : la photo mise à cette taille, avant la compression JPEG</translation>
    </message>
</context>
<context>
    <name>kestrova::Problem</name>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Impossible d&apos;ouvrir le fichier « %1 ». %2</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation>Impossible d&apos;écrire le fichier « %1 ». %2</translation>
    </message>
    <message>
        <source>Cannot open folder &quot;%1&quot;. %2</source>
        <translation>Impossible d&apos;ouvrir le dossier « %1 ». %2</translation>
    </message>
    <message>
        <source>Cannot use the temporary folder &quot;%1&quot;. %2</source>
        <translation>Impossible d&apos;utiliser le dossier temporaire « %1 ». %2</translation>
    </message>
    <message>
        <source>Unable to create directory %1. %2</source>
        <translation>Impossible de créer le dossier %1. %2</translation>
    </message>
    <message>
        <source>Cannot read the file: %1</source>
        <translation>Impossible de lire le fichier : %1</translation>
    </message>
    <message>
        <source>JPEG error #%1</source>
        <translation>Erreur JPEG n° %1</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Mémoire insuffisante</translation>
    </message>
    <message>
        <source>Not enough memory to resize &quot;%1&quot;</source>
        <translation>Mémoire insuffisante pour redimensionner « %1 »</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is damaged (%2); it was not overwritten</source>
        <translation>Le fichier « %1 » est endommagé (%2) ; il n&apos;a pas été remplacé</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot; as &quot;%2&quot;: a file of that name exists already, and it was not replaced</source>
        <translation>Impossible d&apos;enregistrer « %1 » sous « %2 » : un fichier de ce nom existe déjà, et il n&apos;a pas été remplacé</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot; with the suffix &quot;%2&quot;: that is the file&apos;s own name. The file was not changed</source>
        <translation>Impossible d&apos;enregistrer « %1 » avec le suffixe « %2 » : c&apos;est le nom du fichier lui-même. Le fichier n&apos;a pas été modifié</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a %2 image, and its resized JPEG cannot take its name. The file was not changed</source>
        <translation>« %1 » est une image %2, et son JPEG redimensionné ne peut pas prendre son nom. Le fichier n&apos;a pas été modifié</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be made to fit in %2 KB: the photo information kept takes %3 of it</source>
        <translation>« %1 » ne peut pas tenir en %2 KB : les informations de la photo conservées en occupent %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be made to fit in %2 KB, even at 1 x 1 pixel</source>
        <translation>« %1 » ne peut pas tenir en %2 KB, même à 1 x 1 pixel</translation>
    </message>
    <message>
        <source>The result (%1 x %2) would %3; choose a smaller size</source>
        <translation>Le résultat (%1 x %2) devrait %3 ; choisissez une taille plus petite</translation>
    </message>
    <message>
        <source>need more memory than the program may use for one picture (%1, where the limit is %2: half of the physical memory, at most 2 GiB; kestrova-cli --memory-limit MB raises it)</source>
        <translation>utiliser plus de mémoire que le programme ne peut en prendre pour une image (%1, la limite étant de %2 : la moitié de la mémoire physique, au plus 2 Gio ; kestrova-cli --memory-limit MB l&apos;augmente)</translation>
    </message>
    <message>
        <source>need more memory than the program may use for one picture (%1, where the limit is %2, as --memory-limit sets it)</source>
        <translation>utiliser plus de mémoire que le programme ne peut en prendre pour une image (%1, la limite étant de %2, telle que --memory-limit la fixe)</translation>
    </message>
    <message>
        <source>Choosing the quality needs %1 MB, over the memory limit of %2 MB</source>
        <translation>Le choix de la qualité demande %1 Mo, au-delà de la limite de mémoire de %2 Mo</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; as a %2 image: %3</source>
        <translation>Impossible de lire « %1 » comme image %2 : %3</translation>
    </message>
    <message>
        <source>it has no pixels</source>
        <translation>elle n&apos;a aucun pixel</translation>
    </message>
    <message>
        <source>it is %1 x %2 pixels, and a side of at most %3 can be read</source>
        <translation>elle fait %1 x %2 pixels, et un côté d&apos;au plus %3 peut être lu</translation>
    </message>
    <message>
        <source>its %1 x %2 pixels %3</source>
        <translation>ses %1 x %2 pixels devraient %3</translation>
    </message>
    <message>
        <source>its tiles of %1 x %2 pixels %3</source>
        <translation>ses tuiles de %1 x %2 pixels devraient %3</translation>
    </message>
    <message>
        <source>its strips of %1 x %2 pixels %3</source>
        <translation>ses bandes de %1 x %2 pixels devraient %3</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>It is a symbolic link to a file that does not exist</source>
        <translation>C&apos;est un lien symbolique vers un fichier qui n&apos;existe pas</translation>
    </message>
    <message>
        <source>It leads to the photo being resized, which was not changed</source>
        <translation>Il mène à la photo en cours de redimensionnement, qui n&apos;a pas été modifiée</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was moved or replaced while it was being resized; it was not overwritten</source>
        <translation>Le fichier « %1 » a été déplacé ou remplacé pendant son redimensionnement ; il n&apos;a pas été remplacé</translation>
    </message>
    <message>
        <source>the file is damaged</source>
        <translation>le fichier est endommagé</translation>
    </message>
    <message>
        <source>the file is damaged or cut short</source>
        <translation>le fichier est endommagé ou tronqué</translation>
    </message>
    <message>
        <source>the file holds no picture</source>
        <translation>le fichier ne contient aucune image</translation>
    </message>
    <message>
        <source>the picture&apos;s data is damaged or cut short</source>
        <translation>les données de l&apos;image sont endommagées ou tronquées</translation>
    </message>
    <message>
        <source>the file has no readable header</source>
        <translation>le fichier n&apos;a pas d&apos;en-tête lisible</translation>
    </message>
    <message>
        <source>the file has no header</source>
        <translation>le fichier n&apos;a pas d&apos;en-tête</translation>
    </message>
    <message>
        <source>the picture decodes to another size than the file says</source>
        <translation>l&apos;image se décode à une autre taille que celle indiquée par le fichier</translation>
    </message>
    <message>
        <source>It is a symbolic link</source>
        <translation>C&apos;est un lien symbolique</translation>
    </message>
    <message>
        <source>It belongs to another user</source>
        <translation>Il appartient à un autre utilisateur</translation>
    </message>
    <message>
        <source>The file is empty</source>
        <translation>Le fichier est vide</translation>
    </message>
    <message>
        <source>Progressive JPEG image has more than %1 scans; no photo needs that many, so the file was not decoded</source>
        <translation>L&apos;image JPEG progressive a plus de %1 passes ; aucune photo n&apos;en a besoin d&apos;autant, le fichier n&apos;a donc pas été décodé</translation>
    </message>
    <message>
        <source>A colour profile of %1 bytes does not fit in a JPEG file</source>
        <translation>Un profil de couleur de %1 octets ne tient pas dans un fichier JPEG</translation>
    </message>
</context>
<context>
    <name>kestrova::QtMessageBoxes</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Oui</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Non</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
</context>
<context>
    <name>kestrova::TForm1</name>
    <message>
        <source>and %1 more</source>
        <translation>et %1 de plus</translation>
    </message>
    <message>
        <source>1 file of &quot;%1&quot; could not be added</source>
        <translation>1 fichier de « %1 » n&apos;a pas pu être ajouté</translation>
    </message>
    <message>
        <source>%1 files of &quot;%2&quot; could not be added</source>
        <translation>%1 fichiers de « %2 » n&apos;ont pas pu être ajoutés</translation>
    </message>
    <message>
        <source>%1 files could not be added</source>
        <translation>%1 fichiers n&apos;ont pas pu être ajoutés</translation>
    </message>
    <message>
        <source>Images cannot be added while a resize runs; add these again once it has ended</source>
        <translation>Impossible d&apos;ajouter des images pendant un redimensionnement ; ajoutez-les de nouveau une fois celui-ci terminé</translation>
    </message>
    <message>
        <source>This software has been provided free to you by %1 - Click HERE to discover how to make a full time passive income</source>
        <translation>Ce logiciel vous est offert gratuitement par %1 - Cliquez ICI pour découvrir comment gagner un revenu passif à plein temps</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Arrêt...</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source> - closing after this file</source>
        <translation> - fermeture après ce fichier</translation>
    </message>
</context>
<context>
    <name>kestrova::TForm2</name>
    <message>
        <source>Save into folder</source>
        <translation>Enregistrer dans le dossier</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Enregistrer le préréglage</translation>
    </message>
    <message>
        <source>Name of the preset:</source>
        <translation>Nom du préréglage :</translation>
    </message>
    <message>
        <source>A preset named &quot;%1&quot; exists already. Do you want to replace it?</source>
        <translation>Un préréglage nommé « %1 » existe déjà. Voulez-vous le remplacer ?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot name a preset: a name must not be empty, &quot;.&quot; or &quot;..&quot;, nor hold &apos;/&apos; or control characters</source>
        <translation>« %1 » ne peut pas nommer un préréglage : un nom ne peut être ni vide, ni « . » ou « .. », ni contenir « / » ou des caractères de contrôle</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Exemple : %1</translation>
    </message>
</context>
<context>
    <name>kestrova::TForm3</name>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Open in file manager</source>
        <translation>Ouvrir dans le gestionnaire de fichiers</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
</context>
</TS>
