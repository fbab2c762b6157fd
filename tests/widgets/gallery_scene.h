#pragma once
// A scene showing one of every widget kind, for looking at the theme. It is
// registered by the gallery test only (scene "widgetgallery"), never by the
// game. Its widgets carry names starting with "gal".
namespace gui {

void registerGalleryScene();

}  // namespace gui
