// How the window is drawn at the device pixel ratio of its screen: the font's rendering and the
// picture's source.
//
// Data flow: the window is built for a ratio of 1, Tahoma's bitmaps and the 248 x 146 picture, and
// then hands itself to followDevicePixelRatio(). Where its screen has another ratio, at once or
// after a move to another screen, applyDevicePixelRatio() switches the font to smooth outlines,
// sizes the labels to their captions again and puts in a picture drawn from the one with twice
// the pixels. At a ratio of 1 nothing is touched, so the window stays exactly as built.
#pragma once

#include <QPixmap>

class TQorGemwrightMainForm;

namespace ui
{

// The layout's own picture, 248 x 146 pixels, as the window definition holds it.
QString socketPictureFile();
// The same picture with twice the pixels in each direction.
QString denseSocketPictureFile();

// The socket picture for a screen of `devicePixelRatio`: the layout's own at a ratio of 1, else
// one with as many device pixels as the ratio asks, drawn from the picture with twice the pixels,
// whose size in the layout stays 248 x 146.
QPixmap socketPicture(qreal devicePixelRatio);

// Draws `form` for `devicePixelRatio`: the font's rendering, the labels' sizes, the picture. A
// ratio of 1 puts back what the window definition built.
void applyDevicePixelRatio(TQorGemwrightMainForm &form, qreal devicePixelRatio);

// Applies the ratio of the window's screen when it is not 1, and again whenever the window meets
// a screen of another ratio.
void followDevicePixelRatio(TQorGemwrightMainForm &form);

} // namespace ui
