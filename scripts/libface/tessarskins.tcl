# tessarskins: the head meshes ("skins") of the game. Reads and writes the
# text skin files (.skn), holds each skin as a record whose geometry lives
# in packed arrays that the extension's mesh commands and the 3-D view take
# without conversion, repairs the texture seam of mirrored heads, and makes
# the draw scripts of the view. The second half holds the geometric queries
# and landmark helpers used when authoring meshes.

package require geometry 1.0
package provide tessarskins 0.1

namespace eval ::tessarskins {
    namespace import ::geometry::*
    # Numbers the generated draw procs (skinproc1, skinproc2, ...).
    variable nproc 0
}

# ---------------------------------------------------------------------------
# Skin records, the .skn file format and the draw scripts
# ---------------------------------------------------------------------------

# @@SKIN-RECORDS@@

# ---------------------------------------------------------------------------
# Mesh queries and landmark helpers
# ---------------------------------------------------------------------------

# @@MESH-QUERIES@@
