package ifneeded Velk 0.3 [list load [file join $dir libvelk0.3[info sharedlibextension]] Velk]
package ifneeded Frustum 1.0 [list load [file join $dir frustum[info sharedlibextension]] Frustum]
