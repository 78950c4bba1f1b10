// The program's artwork, compiled in: the brand backgrounds of the main window, the sub-menu's
// background, the arrow marker of the menu entries and the application icon. A CD carries no
// picture files of its own apart from an optional custom background.
#pragma once

#include <cstddef>
#include <vector>

namespace assets {

// A JPEG file held in the program, for vcl::TPicture::LoadFromJpegData.
struct Blob {
  const unsigned char* data;
  std::size_t size;
};

// Background pictures of the main window, 580 x 420 each.
Blob QuarelPicture();
Blob MeldorPicture();
Blob PovanePicture();
Blob ZempaPicture();
// Background picture of the sub-menu window, 520 x 380.
Blob SubMenuPicture();

// The 10 x 10 marker in front of every menu entry: black, with a white triangle pointing right.
// Rows of RGB, top to bottom, for vcl::TPicture::Assign.
void ArrowMarker(int& width, int& height, std::vector<unsigned char>& rgb);

// The application icon as 32 x 32 RGB rows, top to bottom: the pixels of assets/icon.ico, which
// the Windows build carries as its icon resource, for window managers that take raw pixels.
void IconPixels(int& width, int& height, std::vector<unsigned char>& rgb);

}  // namespace assets
