#!/bin/bash
# SPDX-License-Identifier: MIT
# The source builds where its tools lack what GNU's have, as Apple's linker
# and the BSDs' do: with a compiler driver that rejects every -z option and
# --as-needed, and with no objcopy, plain cmake configures, the program
# builds without those options and keeps its .comment section, and the
# native suite passes.
#   linker_without_gnu_options.sh source=DIR build=DIR cxx=CXX
# shellcheck source=../../packaging/lib/common.sh
source "$(dirname "$0")/../../packaging/lib/common.sh"
source='' build='' cxx=''
named_values "$@"
required source build cxx
rm -rf "$build"

wrapper=$scratch/c++
cat > "$wrapper" <<WRAPPER
#!/bin/sh
for word in "\$@"; do
    case \$word in
    -Wl,-z*|-z|*--as-needed*) echo "this linker takes no \$word" >&2; exit 1 ;;
    esac
done
exec "$cxx" "\$@"
WRAPPER
chmod +x "$wrapper"
echo "== configure and build with $wrapper and no objcopy"
cmake -S "$source" -B "$build" -DCMAKE_CXX_COMPILER="$wrapper" -DCMAKE_OBJCOPY= \
    -DABSVAL_REQUIRE_ALL_TESTS="$require_all" \
    > "$scratch/configure.log"
grep -E "ABSVAL_LINKS_.* - " "$scratch/configure.log"
cmake --build "$build" -j "$(nproc)"
command=$(cat "$build/CMakeFiles/absval.dir/link.txt")
echo "$command"
case " $command " in *" -Wl,-z"* | *as-needed*) fail "the program is linked with an option the linker lacks" ;; esac
readelf -p .comment "$build/absval" > "$scratch/comment"
grep -q "GCC\|clang" "$scratch/comment" || fail "the .comment section was removed without objcopy"
ctest --test-dir "$build" -j 16 --output-on-failure --no-tests=error
