# Quorvel's main script. For now it shows the empty main window; the
# application's windows grow from here.
wm title . "Quorvel"
