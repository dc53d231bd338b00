after idle exit
