# The verdict of one test folder, shared by the script and setupcheck test
# runners: "ok NAME", or "FAIL NAME" and its problems, one per line.
# verdict_failures counts the folders that failed.
verdict_failures=0

# verdict_say NAME [PROBLEM...]
verdict_say() {
    local name=$1
    shift
    if [ $# -eq 0 ]; then
        echo "ok   $name"
        return 0
    fi
    verdict_failures=$((verdict_failures + 1))
    echo "FAIL $name"
    local p
    for p in "$@"; do echo "     $p"; done
    return 1
}
