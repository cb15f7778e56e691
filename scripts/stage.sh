# Sourced by the test scripts. "stage NAME" ends the stage before, printing
# its wall-clock time ("== NAME: 123 s"), and starts the next; "stage_end"
# ends the last one.
stage_name=""
stage_started=0

stage_end() {
    if [ -n "$stage_name" ]; then
        echo "== $stage_name: $(($(date +%s) - stage_started)) s"
    fi
    stage_name=""
}

stage() {
    stage_end
    stage_name="$1"
    stage_started="$(date +%s)"
    echo "== $1"
}
