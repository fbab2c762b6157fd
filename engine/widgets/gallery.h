#pragma once
// A scene showing one of every widget kind, for looking at the theme. It is
// reached from the test harness only (scene "widgetgallery"), never from the
// game's menus. Its widgets carry names starting with "gal".
namespace gui {

void registerGalleryScene();

}  // namespace gui
