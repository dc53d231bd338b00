# The test shell's main script. It sources the test file named first on the
# command line inside the shell's own interpreter (after adding it to the
# store, since `source` reads nothing else). When the file ran tcltest
# tests it exits, with 1 if any failed; otherwise the file's result is the
# main script's result and the shell goes on to its event loop. The other
# arguments are left in argv for tcltest's options; the shell's own are
# kept in shellArgv and shellArgc.
set shellArgv $argv
set shellArgc $argc
set testFile [lindex $argv 0]
set argv [lrange $argv 1 end]
set argc [llength $argv]

# An error in the background must end a test run, not wait for a click.
proc bgerror {message} {
    puts stderr $::errorInfo
    exit 1
}

set channel [open $testFile rb]
Et_NewBuiltinFile $testFile [read $channel]
close $channel
set result [source $testFile]
if {[namespace exists ::tcltest]} {
    set failed $::tcltest::numTests(Failed)
    # With Tk loaded, cleanupTests exits by itself with status 0 unless the
    # interactive constraint is set, which would hide every failure.
    ::tcltest::testConstraint interactive 1
    ::tcltest::cleanupTests
    exit [expr {$failed > 0}]
}
set result
