/*
 * Gives the renderer a dim material ambient and the same grey diffuse on each light.
 */
#include "widget_lighting.h"

namespace frustum {

void SetUpWidgetLighting(Renderer &renderer) {
    static const float kMaterialAmbient[] = {0.06f, 0.06f, 0.06f, 1.0f};
    static const float kLightDiffuse[] = {0.6f, 0.6f, 0.6f, 1.0f};
    renderer.Material(MaterialParameter::Ambient, kMaterialAmbient, 4);
    // Only the diffuse term is set per light, so each light's ambient stays as before.
    for (int light = 0; light < kLightCount; light++) {
        renderer.Light(light, LightParameter::Diffuse, kLightDiffuse, 4);
    }
}

}  // namespace frustum
