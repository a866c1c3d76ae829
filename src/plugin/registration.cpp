/*
 * Describes the plug-in to GIMP: its name, menu entry, accepted image types and parameter list.
 * The array's order is the calling interface, and the code that reads a call indexes parameters by
 * the same positions, so an entry that is moved or inserted must be matched there and breaks
 * existing scripts.
 */
#include "plugin/registration.h"

#include <libgimp/gimp.h>

#include "plugin/filter_settings.h"

namespace {

// Scripts call the procedure by these positions; the order is fixed.
GimpParamDef parameters[PARAMETER_COUNT] = {
    {GIMP_PDB_INT32, const_cast<gchar *>("run_mode"), const_cast<gchar *>("Interactive, non-interactive")},
    {GIMP_PDB_IMAGE, const_cast<gchar *>("image"), const_cast<gchar *>("Input image (unused)")},
    {GIMP_PDB_DRAWABLE, const_cast<gchar *>("drawable"), const_cast<gchar *>("Input drawable")},
    {GIMP_PDB_INT32, const_cast<gchar *>("method"),
     const_cast<gchar *>("Operation type (0 - color correction, 1,2 lowpass filter)")},
    {GIMP_PDB_DRAWABLE, const_cast<gchar *>("template"), const_cast<gchar *>("Template layer")},
    {GIMP_PDB_INT32, const_cast<gchar *>("color_blur"),
     const_cast<gchar *>("Blur image and template before adjustment")},
    {GIMP_PDB_FLOAT, const_cast<gchar *>("xsigma"), const_cast<gchar *>("The width (X sigma) of blur kernel")},
    {GIMP_PDB_FLOAT, const_cast<gchar *>("ysigma"), const_cast<gchar *>("The height (Y sigma) of blur kernel")},
    {GIMP_PDB_FLOAT, const_cast<gchar *>("kpower"), const_cast<gchar *>("The power of blur kernel")},
    {GIMP_PDB_INT32, const_cast<gchar *>("degree_x"), const_cast<gchar *>("The degree of polynome (X)")},
    {GIMP_PDB_INT32, const_cast<gchar *>("degree_y"), const_cast<gchar *>("The degree of polynome (Y)")},
    {GIMP_PDB_INT32, const_cast<gchar *>("nsamples"), const_cast<gchar *>("The number of samples")},
    {GIMP_PDB_INT32, const_cast<gchar *>("copylf"), const_cast<gchar *>("Copy low frequencies from template")},
};

constexpr const char *AUTHOR = "The Pellisand developers";

}  // namespace

// GIMP calls this to learn what the plug-in offers; no image is touched. The types "RGB*, GRAY*"
// cover layers with and without alpha and leave the menu entry inactive for indexed images, but a
// script can still pass such a layer, which is why run() checks it again. The 0 and the final
// nullptr declare that there are no return values beyond the status.
void query() {
  gimp_install_procedure(PROCEDURE_NAME, "Pellisand", "Useful operations to convert photos into textures",
                         AUTHOR, AUTHOR, "2026", "<Image>/Filters/Map/Pellisand...", "RGB*, GRAY*",
                         GIMP_PLUGIN, PARAMETER_COUNT, 0, parameters, nullptr);
}
