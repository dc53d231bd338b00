// The package's entry points: one registry of widgets per interpreter, the
// widget command and the GL-named commands.
#include "view.h"

#define FRUSTUM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const char *const kRegistryKey = "frustum::registry";

void ReleaseRegistryWithInterp(ClientData clientData, Tcl_Interp *) {
    frustum::RegistryRelease(static_cast<frustum::ViewRegistry *>(clientData));
}

}  // namespace

FRUSTUM_EXPORT int Frustum_Init(Tcl_Interp *interp) {
    if (Tcl_InitStubs(interp, "8.6", 0) == nullptr || Tk_InitStubs(interp, "8.6", 0) == nullptr) {
        return TCL_ERROR;
    }
    // Loading twice into one interpreter keeps the first registry.
    auto *registry =
        static_cast<frustum::ViewRegistry *>(Tcl_GetAssocData(interp, kRegistryKey, nullptr));
    if (registry == nullptr) {
        registry = new frustum::ViewRegistry;
        frustum::RegistryRetain(registry);
        Tcl_SetAssocData(interp, kRegistryKey, ReleaseRegistryWithInterp, registry);
    }
    frustum::CreateWidgetCommand(interp, registry);
    frustum::CreateGlCommands(interp, registry);
    frustum::CreateGleCommands(interp, registry);
    return Tcl_PkgProvide(interp, "Frustum", "1.0");
}

FRUSTUM_EXPORT int Frustum_SafeInit(Tcl_Interp *interp) {
    return Frustum_Init(interp);
}
