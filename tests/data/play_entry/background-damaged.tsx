<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="background" tilewidth="-1024" tileheight="1024" tilecount="6" columns="3">
 <image source="images/1.jpg" width="3072" height="2048"/>
</tileset>
