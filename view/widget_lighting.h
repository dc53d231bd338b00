// The view widget's own lighting defaults, for the widget and for anything
// that must render a head exactly as a widget shows it.
#ifndef FRUSTUM_WIDGET_LIGHTING_H
#define FRUSTUM_WIDGET_LIGHTING_H

#include "renderer.h"

namespace frustum {

// Scripts give each light an ambient of 1 1 1; with classic GL's material
// (ambient 0.2) three such lights alone would light every surface to 0.6
// and the diffuse term would push most of the head past 1, modulating the
// texture by a flat white. A low material ambient (3.2 x 0.06 = 0.19 in
// all) and three equal diffuse lights of 0.6 bring a surface facing the
// viewer to about 1.0, so the texture keeps its colour there, and let the
// sides fall off to about 0.2.
void SetUpWidgetLighting(Renderer &renderer);

}  // namespace frustum

#endif
