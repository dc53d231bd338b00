# render: turns face records into textured heads the 3-D view draws.

package provide Render 0.1

# The record without the keys rendering adds.
proc face-clean {face} {
    dict remove $face base-skin skin texture-image vers render
}
