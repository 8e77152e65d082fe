#!/bin/sh
# scripts/function-size on small trees of one file each: the functions it
# measures, at the limit and one line over, and the braces it must not count
# (those of texts, comments, tables and the scopes around functions).
# Usage: functionsize_test.sh SCRIPT
set -eu
check=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
total=0

# A function "HEAD {" of LINES lines with its braces, its body the given
# lines padded with statements.
fn() {
    head=$1 lines=$2 extra=${3:-}
    echo "$head {"
    n=2
    if [ -n "$extra" ]; then
        printf '%s\n' "$extra"
        n=$((n + $(printf '%s\n' "$extra" | wc -l)))
    fi
    while [ "$n" -lt "$lines" ]; do echo "    x += $n;"; n=$((n + 1)); done
    echo "}"
}

# expected|case name|the source of sim/case.cpp, as shell words to eval
expect() {
    expected=$1 name=$2 source=$3
    rm -rf "$tmp/root" && mkdir -p "$tmp/root/sim"
    eval "$source" > "$tmp/root/sim/case.cpp"
    total=$((total + 1))
    if out=$("$check" "$tmp/root" 2>&1); then got=pass; else got=refuse; fi
    if [ "$got" != "$expected" ]; then
        echo "FAIL: $name: expected $expected, got $got: $out"
        failures=$((failures + 1))
    elif [ "$got" = refuse ] && ! printf '%s' "$out" | grep -q "^sim/case.cpp:[0-9]*: a function of 81 lines"; then
        echo "FAIL: $name: the message does not name the file, line and length: $out"
        failures=$((failures + 1))
    fi
}

expect pass "a function of 80 lines" 'fn "int f(int x)" 80'
expect refuse "a function of 81 lines" 'fn "int f(int x)" 81'
expect refuse "in namespaces" 'echo "namespace tussle {"; echo "namespace {"; fn "void g()" 3
    echo "}  // namespace"; fn "int f(int x)" 81; echo "}  // namespace tussle"'
expect refuse "a member function" 'echo "class Counter {"; echo "public:"; fn "    int count() const" 81
    echo "private:"; echo "    int n_;"; echo "};"'
expect refuse "a constructor with braced members" 'fn "Counter::Counter(int n) : n_{n}, m_{n + 1}" 81'
expect pass "many functions of 80 lines" 'fn "int f(int x)" 80; fn "int g(int x)" 80
    echo "struct S {"; fn "int h(int x) const" 80; echo "};"'
expect pass "tables and enumerations" 'echo "const int table[][1] = {"; fn "" 90 | sed "s/.*+= \(.*\);/{\1},/; /^ *[{}]$/d"
    echo "};"; echo "enum class E {"; fn "" 90 | sed "s/.*+= \(.*\);/e\1,/; /^ *[{}]$/d"; echo "};"'
# Braces that would end the function early or keep it open if counted.
for text in '"}{"' "'}'" '// }' '/* } */' 'R"(
})"' "1'000 + '}'"; do
    expect refuse "a brace in $text" 'fn "int f(int x)" 81 "    auto y = $text;"'
done
expect pass "a block comment over lines" 'echo "/* {"; echo "int f() {"; echo "*/"; fn "int g(int x)" 80'

# tests/ is not checked.
rm -rf "$tmp/root" && mkdir -p "$tmp/root/tests/sim" "$tmp/root/sim"
fn "int f(int x)" 200 > "$tmp/root/tests/sim/long_test.cpp"
echo 'int g() { return 0; }' > "$tmp/root/sim/short.cpp"
total=$((total + 1))
"$check" "$tmp/root" > /dev/null || { echo "FAIL: tests/ was checked"; failures=$((failures + 1)); }

echo "$((total - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
