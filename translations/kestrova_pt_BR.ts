<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>ImageListModel</name>
    <message>
        <source>Image Name</source>
        <translation>Nome da imagem</translation>
    </message>
    <message>
        <source>Dimensions</source>
        <translation>Dimensões</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>Tamanho</translation>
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
        <translation>Tem certeza de que deseja limpar a lista?</translation>
    </message>
</context>
<context>
    <name>ListedText</name>
    <message>
        <source>and %1 more</source>
        <translation>e mais %1</translation>
    </message>
</context>
<context>
    <name>ResizeCommands</name>
    <message>
        <source>Some images would be saved under the same name in &quot;%1&quot;, one replacing the other, so no image was resized. Untick all but one image of each name:</source>
        <translation>Algumas imagens seriam salvas com o mesmo nome em &quot;%1&quot;, uma substituindo a outra, então nenhuma imagem foi redimensionada. Deixe marcada apenas uma imagem de cada nome:</translation>
    </message>
    <message>
        <source>The file name pattern would give some images the same name, one replacing the other, so no image was resized. Change the pattern, or untick all but one image of each name:</source>
        <translation>O padrão de nome daria o mesmo nome a algumas imagens, uma substituindo a outra, então nenhuma imagem foi redimensionada. Mude o padrão ou desmarque todas as imagens de cada nome menos uma:</translation>
    </message>
    <message>
        <source>There is no images in the list to resize</source>
        <translation>Não há imagens na lista para redimensionar</translation>
    </message>
    <message>
        <source>. No image was resized. Choose another folder under &quot;Advanced options&quot;, or untick &quot;Save into folder&quot; to save beside the originals.</source>
        <translation>. Nenhuma imagem foi redimensionada. Escolha outra pasta em &quot;Opções avançadas&quot; ou desmarque &quot;Salvar na pasta&quot; para salvar ao lado dos originais.</translation>
    </message>
    <message>
        <source>Resize operation completed</source>
        <translation>Redimensionamento concluído</translation>
    </message>
    <message>
        <source>Written with a warning:</source>
        <translation>Gravado com um aviso:</translation>
    </message>
    <message>
        <source>1 image could not be resized; it stays in the list:</source>
        <translation>Não foi possível redimensionar 1 imagem; ela continua na lista:</translation>
    </message>
    <message>
        <source>%1 images could not be resized; they stay in the list:</source>
        <translation>Não foi possível redimensionar %1 imagens; elas continuam na lista:</translation>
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
        <translation>%1 de %2, faltam cerca de %3</translation>
    </message>
    <message>
        <source>No image was written.</source>
        <translation>Nenhuma imagem foi gravada.</translation>
    </message>
    <message>
        <source>1 image was written in %1: %2 before, %3 now.</source>
        <translation>1 imagem foi gravada em %1: %2 antes, %3 agora.</translation>
    </message>
    <message>
        <source>%1 images were written in %2: %3 before, %4 now.</source>
        <translation>%1 imagens foram gravadas em %2: %3 antes, %4 agora.</translation>
    </message>
    <message>
        <source>, kept</source>
        <translation>, mantido</translation>
    </message>
    <message>
        <source>, quality %1</source>
        <translation>, qualidade %1</translation>
    </message>
    <message>
        <source>Resize stopped: no image was resized; every image is still in the list.</source>
        <translation>Redimensionamento interrompido: nenhuma imagem foi redimensionada; todas continuam na lista.</translation>
    </message>
    <message>
        <source>Resize stopped: 1 image was resized; the others are still in the list.</source>
        <translation>Redimensionamento interrompido: 1 imagem foi redimensionada; as outras continuam na lista.</translation>
    </message>
    <message>
        <source>Resize stopped: %1 images were resized; the others are still in the list.</source>
        <translation>Redimensionamento interrompido: %1 imagens foram redimensionadas; as outras continuam na lista.</translation>
    </message>
    <message>
        <source>under 1 s</source>
        <translation>menos de 1 s</translation>
    </message>
    <message>
        <source>No image was written in %1: %2 before, %3 now.</source>
        <translation>Nenhuma imagem foi gravada, em %1: %2 antes, %3 agora.</translation>
    </message>
    <message>
        <source>1 original was kept as it was, being the smaller.</source>
        <translation>1 original foi mantido como estava, por ser o menor.</translation>
    </message>
    <message>
        <source>%1 originals were kept as they were, being the smaller.</source>
        <translation>%1 originais foram mantidos como estavam, por serem os menores.</translation>
    </message>
</context>
<context>
    <name>ResizeOptionModel</name>
    <message>
        <source>%1% quality</source>
        <translation>qualidade %1%</translation>
    </message>
</context>
<context>
    <name>SummaryText</name>
    <message>
        <source>Shorter side %1 px</source>
        <translation>Lado menor %1 px</translation>
    </message>
    <message>
        <source>Longer side %1 px</source>
        <translation>Lado maior %1 px</translation>
    </message>
    <message>
        <source>Width %1 px</source>
        <translation>Largura %1 px</translation>
    </message>
    <message>
        <source>Height %1 px</source>
        <translation>Altura %1 px</translation>
    </message>
    <message>
        <source>Within %1 x %2 px</source>
        <translation>Dentro de %1 x %2 px</translation>
    </message>
    <message>
        <source>Exactly %1 x %2 px, cropped</source>
        <translation>Exatamente %1 x %2 px, recortado</translation>
    </message>
    <message>
        <source>Percentage %1 %</source>
        <translation>Porcentagem %1 %</translation>
    </message>
    <message>
        <source>At most %1 megapixels</source>
        <translation>No máximo %1 megapixels</translation>
    </message>
    <message>
        <source>quality chosen per photo</source>
        <translation>qualidade escolhida para cada foto</translation>
    </message>
    <message>
        <source>quality %1</source>
        <translation>qualidade %1</translation>
    </message>
    <message>
        <source>at most %1 KB</source>
        <translation>no máximo %1 KB</translation>
    </message>
    <message>
        <source>into %1</source>
        <translation>em %1</translation>
    </message>
    <message>
        <source>overwrites the originals</source>
        <translation>substitui os originais</translation>
    </message>
    <message>
        <source>beside each photo as NAME%1.jpg</source>
        <translation>ao lado de cada foto como NOME%1.jpg</translation>
    </message>
    <message>
        <source>The images are in %1.</source>
        <translation>As imagens estão em %1.</translation>
    </message>
    <message>
        <source>The images replaced their originals.</source>
        <translation>As imagens substituíram seus originais.</translation>
    </message>
    <message>
        <source>The images are beside each photo, named NAME%1.jpg.</source>
        <translation>As imagens estão ao lado de cada foto, com o nome NOME%1.jpg.</translation>
    </message>
    <message>
        <source>Longer side (advanced options)</source>
        <translation>Lado maior (opções avançadas)</translation>
    </message>
    <message>
        <source>Width (advanced options)</source>
        <translation>Largura (opções avançadas)</translation>
    </message>
    <message>
        <source>Height (advanced options)</source>
        <translation>Altura (opções avançadas)</translation>
    </message>
    <message>
        <source>%1 (advanced options)</source>
        <translation>%1 (opções avançadas)</translation>
    </message>
    <message>
        <source>Quality chosen per photo (auto)</source>
        <translation>Qualidade escolhida por foto (auto)</translation>
    </message>
    <message>
        <source>Quality chosen to fit %1 KB</source>
        <translation>Qualidade escolhida para caber em %1 KB</translation>
    </message>
    <message>
        <source>Saved into %1</source>
        <translation>Salvas em %1</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Resize options</source>
        <translation>Opções de redimensionamento</translation>
    </message>
    <message>
        <source>Maximum Width/Height</source>
        <translation>Medida do lado menor</translation>
    </message>
    <message>
        <source>Custom size</source>
        <translation>Outra medida</translation>
    </message>
    <message>
        <source>Image Quality</source>
        <translation>Qualidade da imagem</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Baixa</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Média</translation>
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
        <translation>Qualidade personalizada</translation>
    </message>
    <message>
        <source>Save new image as</source>
        <translation>Salvar a nova imagem</translation>
    </message>
    <message>
        <source>Overwrite original file</source>
        <translation>Sobrescrever o original</translation>
    </message>
    <message>
        <source>Save resized image with suffix as</source>
        <translation>Salvar com o sufixo</translation>
    </message>
    <message>
        <source>Advanced options</source>
        <translation>Opções avançadas</translation>
    </message>
    <message>
        <source>File Size Preview</source>
        <translation>Prévia do tamanho</translation>
    </message>
    <message>
        <source>Calculate the new image file size</source>
        <translation>Calcular o tamanho do novo arquivo</translation>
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
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Add from folder</source>
        <translation>De pasta</translation>
    </message>
    <message>
        <source>List of images (tick the ones you want to resize)</source>
        <translation>Lista de imagens (marque as que deseja redimensionar)</translation>
    </message>
    <message>
        <source>Add images from folder</source>
        <translation>Adicionar imagens de uma pasta</translation>
    </message>
    <message>
        <source>Remove selected image</source>
        <translation>Remover a imagem selecionada</translation>
    </message>
    <message>
        <source>Remove all images</source>
        <translation>Remover todas as imagens</translation>
    </message>
    <message>
        <source>Check all images</source>
        <translation>Marcar todas as imagens</translation>
    </message>
    <message>
        <source>Uncheck all images</source>
        <translation>Desmarcar todas as imagens</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Advanced options</source>
        <translation>Opções avançadas</translation>
    </message>
    <message>
        <source>Custom size of max dimension</source>
        <translation>Tamanho personalizado</translation>
    </message>
    <message>
        <source>Custom image quality</source>
        <translation>Qualidade de imagem personalizada</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Mín</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Máx</translation>
    </message>
    <message>
        <source>80% quality</source>
        <translation>qualidade 80%</translation>
    </message>
    <message>
        <source>Always on top</source>
        <translation>Sempre visível</translation>
    </message>
    <message>
        <source>Keep program &apos;always on top&apos;</source>
        <translation>Manter o programa sempre visível</translation>
    </message>
    <message>
        <source>Close advanced options</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Resampling</source>
        <translation>Reamostragem</translation>
    </message>
    <message>
        <source>Exact (bilinear)</source>
        <translation>Exato (bilinear)</translation>
    </message>
    <message>
        <source>Fine (Lanczos, shrink on load)</source>
        <translation>Fino (Lanczos, reduz ao carregar)</translation>
    </message>
    <message>
        <source>Photo information</source>
        <translation>Informações da foto</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualidade</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Saving</source>
        <translation>Salvamento</translation>
    </message>
    <message>
        <source>Turn photos upright</source>
        <translation>Endireitar as fotos</translation>
    </message>
    <message>
        <source>Keep no other information</source>
        <translation>Não manter outras informações</translation>
    </message>
    <message>
        <source>Keep all but the location</source>
        <translation>Manter tudo menos a localização</translation>
    </message>
    <message>
        <source>Keep all information</source>
        <translation>Manter todas as informações</translation>
    </message>
    <message>
        <source>Keep each photo&apos;s date</source>
        <translation>Manter a data de cada foto</translation>
    </message>
    <message>
        <source>Keep the originals in the Trash</source>
        <translation>Manter os originais na lixeira</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Nome do arquivo</translation>
    </message>
    <message>
        <source>{name} and the suffix</source>
        <translation>{name} e o sufixo</translation>
    </message>
    <message>
        <source>{name}, {width}, {height}, {size}, {quality}, {date} and {n} are filled in for each photo</source>
        <translation>{name}, {width}, {height}, {size}, {quality}, {date} e {n} são preenchidos para cada foto</translation>
    </message>
    <message>
        <source>Also make</source>
        <translation>Criar também</translation>
    </message>
    <message>
        <source>Further sizes, separated by commas: each photo is also made at each of them, named {name}_{size} unless the file name says otherwise</source>
        <translation>Outros tamanhos, separados por vírgulas: cada foto também é criada em cada um deles, com o nome {name}_{size}, a menos que o nome do arquivo diga outra coisa</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Exemplo: %1</translation>
    </message>
    <message>
        <source>When overwriting, each original goes into the Trash, from which the file manager restores it</source>
        <translation>Ao sobrescrever, cada original vai para a lixeira, de onde o gerenciador de arquivos o restaura</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>The size on the main window is the:</source>
        <translation>O tamanho da janela principal é:</translation>
    </message>
    <message>
        <source>Shorter side</source>
        <translation>Lado menor</translation>
    </message>
    <message>
        <source>Longer side</source>
        <translation>Lado maior</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Largura</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Altura</translation>
    </message>
    <message>
        <source>Fit inside</source>
        <translation>Caber em</translation>
    </message>
    <message>
        <source>Percentage</source>
        <translation>Porcentagem</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>Megapixels</source>
        <translation>Megapixels</translation>
    </message>
    <message>
        <source>Never enlarge a photo</source>
        <translation>Nunca ampliar uma foto</translation>
    </message>
    <message>
        <source>Keep the original if it is smaller</source>
        <translation>Manter o original se for menor</translation>
    </message>
    <message>
        <source>Fill the box (crop)</source>
        <translation>Preencher a caixa (recortar)</translation>
    </message>
    <message>
        <source>With Fit inside: every result is the box&apos;s size, and what sticks out is cropped</source>
        <translation>Com “Caber em”: cada resultado tem o tamanho da caixa, e o que sobra é recortado</translation>
    </message>
    <message>
        <source>Keep:</source>
        <translation>Manter:</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Centro</translation>
    </message>
    <message>
        <source>Where the eye goes</source>
        <translation>Onde o olhar vai</translation>
    </message>
    <message>
        <source>Which part of the photo the crop keeps: the middle, or where edges, strong colour and skin draw the eye</source>
        <translation>Que parte da foto o recorte mantém: o centro, ou onde bordas, cores fortes e pele atraem o olhar</translation>
    </message>
    <message>
        <source>File size</source>
        <translation>Tamanho do arquivo</translation>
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
        <translation>Qualidade mínima</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Codificação</translation>
    </message>
    <message>
        <source>Auto quality</source>
        <translation>Qualidade auto</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Pequena</translation>
    </message>
    <message>
        <source>Optimise file size</source>
        <translation>Otimizar o tamanho</translation>
    </message>
    <message>
        <source>Colour detail</source>
        <translation>Detalhe de cor</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Linear light (fine filter)</source>
        <translation>Luz linear (filtro fino)</translation>
    </message>
    <message>
        <source>Sharpening</source>
        <translation>Nitidez</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Não</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Leve</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Média</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Pasta de saída</translation>
    </message>
    <message>
        <source>Save into folder</source>
        <translation>Salvar na pasta</translation>
    </message>
    <message>
        <source>Choose folder...</source>
        <translation>Escolher pasta...</translation>
    </message>
    <message>
        <source>No folder chosen yet</source>
        <translation>Nenhuma pasta escolhida</translation>
    </message>
    <message>
        <source>When a photo fails</source>
        <translation>Quando uma foto falhar</translation>
    </message>
    <message>
        <source>Stop there</source>
        <translation>Parar ali</translation>
    </message>
    <message>
        <source>Skip it and go on</source>
        <translation>Pular e continuar</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Predefinições</translation>
    </message>
    <message>
        <source>Choose a preset</source>
        <translation>Escolher predefinição</translation>
    </message>
    <message>
        <source>Sets the choices saved under this name</source>
        <translation>Aplica as escolhas salvas com este nome</translation>
    </message>
    <message>
        <source>Save preset...</source>
        <translation>Salvar...</translation>
    </message>
    <message>
        <source>Saves the current choices under a name</source>
        <translation>Salva as escolhas atuais com um nome</translation>
    </message>
    <message>
        <source>Convert colours to sRGB</source>
        <translation>Converter as cores para sRGB</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Browse for image folder</source>
        <translation>Procurar pasta de imagens</translation>
    </message>
    <message>
        <source>Select folder that contains images</source>
        <translation>Selecione a pasta que contém as imagens</translation>
    </message>
    <message>
        <source>Selected folder:</source>
        <translation>Pasta:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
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
        <translation>Pré-visualização</translation>
    </message>
    <message>
        <source>Shows the original scaled to the same size instead of the result (Space)</source>
        <translation>Mostra o original redimensionado ao mesmo tamanho no lugar do resultado (Espaço)</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Shows every pixel of the result as one pixel of the screen (1)</source>
        <translation>Mostra cada pixel do resultado como um pixel da tela (1)</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>Fits the whole picture in the window (F)</source>
        <translation>Ajusta a imagem inteira à janela (F)</translation>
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
        <translation>Erro desconhecido</translation>
    </message>
</context>
<context>
    <name>kestrova::FolderTreeModel</name>
    <message>
        <source>Rename to %1 failed</source>
        <translation>Falha ao renomear para %1</translation>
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
        <translation>%1: %2 x %3 pixels, qualidade %4, %5 (%L6 bytes)</translation>
    </message>
    <message>
        <source>Original: the photo scaled to this size, before JPEG compression</source>
        <translation>Original: a foto redimensionada para este tamanho, antes da compressão JPEG</translation>
    </message>
</context>
<context>
    <name>kestrova::Problem</name>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Não é possível abrir o arquivo &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation>Não é possível gravar o arquivo &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Cannot open folder &quot;%1&quot;. %2</source>
        <translation>Não é possível abrir a pasta &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Cannot use the temporary folder &quot;%1&quot;. %2</source>
        <translation>Não é possível usar a pasta temporária &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Unable to create directory %1. %2</source>
        <translation>Não é possível criar a pasta %1. %2</translation>
    </message>
    <message>
        <source>Cannot read the file: %1</source>
        <translation>Não é possível ler o arquivo: %1</translation>
    </message>
    <message>
        <source>JPEG error #%1</source>
        <translation>Erro JPEG nº %1</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Memória insuficiente</translation>
    </message>
    <message>
        <source>Not enough memory to resize &quot;%1&quot;</source>
        <translation>Memória insuficiente para redimensionar &quot;%1&quot;</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is damaged (%2); it was not overwritten</source>
        <translation>O arquivo &quot;%1&quot; está danificado (%2); ele não foi sobrescrito</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot; as &quot;%2&quot;: a file of that name exists already, and it was not replaced</source>
        <translation>Não é possível salvar &quot;%1&quot; como &quot;%2&quot;: já existe um arquivo com esse nome, e ele não foi substituído</translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot; with the suffix &quot;%2&quot;: that is the file&apos;s own name. The file was not changed</source>
        <translation>Não é possível salvar &quot;%1&quot; com o sufixo &quot;%2&quot;: esse é o nome do próprio arquivo. O arquivo não foi alterado</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a %2 image, and its resized JPEG cannot take its name. The file was not changed</source>
        <translation>&quot;%1&quot; é uma imagem %2, e o seu JPEG redimensionado não pode ficar com o nome dela. O arquivo não foi alterado</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be made to fit in %2 KB: the photo information kept takes %3 of it</source>
        <translation>&quot;%1&quot; não cabe em %2 KB: as informações da foto mantidas ocupam %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be made to fit in %2 KB, even at 1 x 1 pixel</source>
        <translation>&quot;%1&quot; não cabe em %2 KB, nem mesmo com 1 x 1 pixel</translation>
    </message>
    <message>
        <source>The result (%1 x %2) would %3; choose a smaller size</source>
        <translation>O resultado (%1 x %2) iria %3; escolha um tamanho menor</translation>
    </message>
    <message>
        <source>need more memory than the program may use for one picture (%1, where the limit is %2: half of the physical memory, at most 2 GiB; kestrova-cli --memory-limit MB raises it)</source>
        <translation>precisar de mais memória do que o programa pode usar para uma imagem (%1, sendo o limite %2: metade da memória física, no máximo 2 GiB; kestrova-cli --memory-limit MB o aumenta)</translation>
    </message>
    <message>
        <source>need more memory than the program may use for one picture (%1, where the limit is %2, as --memory-limit sets it)</source>
        <translation>precisar de mais memória do que o programa pode usar para uma imagem (%1, sendo o limite %2, como --memory-limit o define)</translation>
    </message>
    <message>
        <source>Choosing the quality needs %1 MB, over the memory limit of %2 MB</source>
        <translation>Escolher a qualidade precisa de %1 MB, acima do limite de memória de %2 MB</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; as a %2 image: %3</source>
        <translation>Não é possível ler &quot;%1&quot; como imagem %2: %3</translation>
    </message>
    <message>
        <source>it has no pixels</source>
        <translation>ela não tem pixels</translation>
    </message>
    <message>
        <source>it is %1 x %2 pixels, and a side of at most %3 can be read</source>
        <translation>ela tem %1 x %2 pixels, e um lado de no máximo %3 pode ser lido</translation>
    </message>
    <message>
        <source>its %1 x %2 pixels %3</source>
        <translation>seus %1 x %2 pixels iriam %3</translation>
    </message>
    <message>
        <source>its tiles of %1 x %2 pixels %3</source>
        <translation>seus blocos de %1 x %2 pixels iriam %3</translation>
    </message>
    <message>
        <source>its strips of %1 x %2 pixels %3</source>
        <translation>suas faixas de %1 x %2 pixels iriam %3</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Não é um arquivo comum</translation>
    </message>
    <message>
        <source>It is a symbolic link to a file that does not exist</source>
        <translation>É um link simbólico para um arquivo que não existe</translation>
    </message>
    <message>
        <source>It leads to the photo being resized, which was not changed</source>
        <translation>Ele leva à foto que está sendo redimensionada, que não foi alterada</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; was moved or replaced while it was being resized; it was not overwritten</source>
        <translation>O arquivo &quot;%1&quot; foi movido ou substituído enquanto era redimensionado; ele não foi sobrescrito</translation>
    </message>
    <message>
        <source>the file is damaged</source>
        <translation>o arquivo está danificado</translation>
    </message>
    <message>
        <source>the file is damaged or cut short</source>
        <translation>o arquivo está danificado ou cortado</translation>
    </message>
    <message>
        <source>the file holds no picture</source>
        <translation>o arquivo não contém nenhuma imagem</translation>
    </message>
    <message>
        <source>the picture&apos;s data is damaged or cut short</source>
        <translation>os dados da imagem estão danificados ou cortados</translation>
    </message>
    <message>
        <source>the file has no readable header</source>
        <translation>o arquivo não tem um cabeçalho legível</translation>
    </message>
    <message>
        <source>the file has no header</source>
        <translation>o arquivo não tem cabeçalho</translation>
    </message>
    <message>
        <source>the picture decodes to another size than the file says</source>
        <translation>a imagem é decodificada em outro tamanho do que o arquivo indica</translation>
    </message>
    <message>
        <source>It is a symbolic link</source>
        <translation>É um link simbólico</translation>
    </message>
    <message>
        <source>It belongs to another user</source>
        <translation>Pertence a outro usuário</translation>
    </message>
    <message>
        <source>The file is empty</source>
        <translation>O arquivo está vazio</translation>
    </message>
    <message>
        <source>Progressive JPEG image has more than %1 scans; no photo needs that many, so the file was not decoded</source>
        <translation>A imagem JPEG progressiva tem mais de %1 varreduras; nenhuma foto precisa de tantas, então o arquivo não foi decodificado</translation>
    </message>
    <message>
        <source>A colour profile of %1 bytes does not fit in a JPEG file</source>
        <translation>Um perfil de cor de %1 bytes não cabe em um arquivo JPEG</translation>
    </message>
</context>
<context>
    <name>kestrova::QtMessageBoxes</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Sim</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Não</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informação</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
</context>
<context>
    <name>kestrova::TForm1</name>
    <message>
        <source>and %1 more</source>
        <translation>e mais %1</translation>
    </message>
    <message>
        <source>1 file of &quot;%1&quot; could not be added</source>
        <translation>Não foi possível adicionar 1 arquivo de &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 files of &quot;%2&quot; could not be added</source>
        <translation>Não foi possível adicionar %1 arquivos de &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1 files could not be added</source>
        <translation>Não foi possível adicionar %1 arquivos</translation>
    </message>
    <message>
        <source>Images cannot be added while a resize runs; add these again once it has ended</source>
        <translation>Não é possível adicionar imagens durante um redimensionamento; adicione-as novamente quando terminar</translation>
    </message>
    <message>
        <source>This software has been provided free to you by %1 - Click HERE to discover how to make a full time passive income</source>
        <translation>Este programa é oferecido gratuitamente por %1 - Clique AQUI para descobrir como ter uma renda passiva em tempo integral</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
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
        <translation> - fechando após este arquivo</translation>
    </message>
</context>
<context>
    <name>kestrova::TForm2</name>
    <message>
        <source>Save into folder</source>
        <translation>Salvar na pasta</translation>
    </message>
    <message>
        <source>Save preset</source>
        <translation>Salvar predefinição</translation>
    </message>
    <message>
        <source>Name of the preset:</source>
        <translation>Nome da predefinição:</translation>
    </message>
    <message>
        <source>A preset named &quot;%1&quot; exists already. Do you want to replace it?</source>
        <translation>Já existe uma predefinição chamada &quot;%1&quot;. Deseja substituí-la?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot name a preset: a name must not be empty, &quot;.&quot; or &quot;..&quot;, nor hold &apos;/&apos; or control characters</source>
        <translation>&quot;%1&quot; não pode nomear uma predefinição: um nome não pode ser vazio, &quot;.&quot; ou &quot;..&quot;, nem conter &quot;/&quot; ou caracteres de controle</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Exemplo: %1</translation>
    </message>
</context>
<context>
    <name>kestrova::TForm3</name>
    <message>
        <source>Rename</source>
        <translation>Renomear</translation>
    </message>
    <message>
        <source>Open in file manager</source>
        <translation>Abrir no gerenciador de arquivos</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Atualizar</translation>
    </message>
</context>
</TS>
