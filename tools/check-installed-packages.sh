#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Inside a clean chroot (tools/clean-chroot.sh): installs the given packages
# from dist/ as a user does, checks that each works, and that purging them
# with their automatically installed dependencies leaves no file behind.
#   tools/check-installed-packages.sh PACKAGE...   e.g. pellisand-gimp2 pellisand-batch
set -u
cd /src || exit 1
source tests/tools/checks.sh
export DEBIAN_FRONTEND=noninteractive
work=$(mktemp -d)
# GIMP and the batch tool run as a user, nobody, with a home of its own:
# as root they could leave files in the system's folders (Python's byte
# code beside GIMP's own plug-ins) that a user's run never would.
home=$work/home
mkdir "$home" && chown nobody: "$home" && chmod a+rx "$work"
as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$home" "$@"; }

# Every file outside the folders that only record, cache or log (ucf keeps
# a copy of its registry of configuration files there); the checks run
# with a home of their own in /tmp, so anything else left is the packages'.
files_now() {
  find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp -o -path /src \
    -o -path /var/cache -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /var/lib/ucf -o -path /var/log \) \
    -prune -o -print | sort
}
packages_now() { dpkg-query -W -f='${Package} ${Status}\n' | sort; }

apt-get update -qq || exit 1
files_now >"$work/files-before"
packages_now >"$work/packages-before"
debs=()
for package in "$@"; do debs+=("$(ls ./dist/"${package}"_*.deb)"); done
apt-get install -y -qq "${debs[@]}" >"$work/install.log" 2>&1
check "apt-get install ${debs[*]} brings every dependency" test $? -eq 0 || cat "$work/install.log"
for package in "$@"; do
  check "$package is installed" sh -c "dpkg-query -W -f='\${Status}' $package | grep -q 'install ok installed'"
done

# The plug-in runs in GIMP's system folder with a fresh profile: on the
# bundled sample, saving the result. In GIMP 3 the editable filter, which
# needs the package's GEGL module, is appended too.
gimp2_runs() {
  as_user env GIMP2_DIRECTORY="$home/gimp2-profile" gimp-console -i -d -f --batch-interpreter plug-in-script-fu-eval -b '
    (let* ((image (car (gimp-file-load RUN-NONINTERACTIVE "/src/samples/wall.png" "wall.png")))
           (layer (car (gimp-image-get-active-layer image))))
      (if (= (car (gimp-procedural-db-proc-exists "plug-in-pellisand")) FALSE)
          (error "plug-in-pellisand is not registered"))
      (plug-in-pellisand RUN-NONINTERACTIVE image layer 1 -1 0 16.0 16.0 2.0 3 3 10000 0)
      (file-png-save-defaults RUN-NONINTERACTIVE image layer "'"$home"'/gimp2-wall.png" "gimp2-wall.png"))' \
    -b '(gimp-quit 0)' >"$work/gimp2.log" 2>&1
  grep -q 'batch command executed successfully' "$work/gimp2.log" && test -s "$home/gimp2-wall.png" ||
    { cat "$work/gimp2.log"; return 1; }
}
gimp3_runs() {
  local console
  console=$(as_user bash tools/gimp3-console.sh) || return 1
  as_user env GIMP3_DIRECTORY="$home/gimp3-profile" "$console" -i -d -f --quit --batch-interpreter=plug-in-script-fu-eval -b '
    (let* ((image (car (gimp-file-load RUN-NONINTERACTIVE "/src/samples/wall.png")))
           (layer (vector-ref (car (gimp-image-get-layers image)) 0)))
      (if (not (car (gimp-pdb-procedure-exists "plug-in-pellisand")))
          (error "plug-in-pellisand is not registered"))
      (plug-in-pellisand #:run-mode RUN-NONINTERACTIVE #:image image #:drawables (vector layer)
                         #:method 1 #:xsigma 16.0 #:ysigma 16.0)
      (plug-in-pellisand #:run-mode RUN-NONINTERACTIVE #:image image #:drawables (vector layer)
                         #:method 2 #:editable TRUE)
      (gimp-file-save RUN-NONINTERACTIVE image "'"$home"'/gimp3-wall.png" -1))' >"$work/gimp3.log" 2>&1 &&
    test -s "$home/gimp3-wall.png" || { cat "$work/gimp3.log"; return 1; }
}
batch_works() {
  as_user pellisand-batch --help | grep -q '^Usage: pellisand-batch' &&
    test "$(as_user pellisand-batch --version)" = "pellisand-batch $(dpkg-query -W -f='${Version}' pellisand-batch)" &&
    as_user pellisand-batch --gauss --sigma 16 -o "$home/batch" /src/samples/wall.png >/dev/null 2>&1 &&
    test -s "$home/batch/wall.png"
}
# A TIFF goes through OpenImageIO's module, which the package installs apart.
batch_reads_tiff() {
  as_user pellisand-batch --gauss --sigma 4 -o "$home/batch-tiff" /src/tests/data/wall-small.tif >/dev/null 2>&1 &&
    test -s "$home/batch-tiff/wall-small.tif"
}
manual_page_shows() { as_user env MANPAGER=cat MANWIDTH=80 man pellisand-batch 2>/dev/null | grep -q -- '--polynome'; }
completion_loads() {
  as_user bash -c 'source /usr/share/bash-completion/completions/pellisand-batch && complete -p pellisand-batch' >/dev/null
}
for package in "$@"; do
  case $package in
    pellisand-gimp2) check "GIMP 2.10 with a fresh profile runs plug-in-pellisand" gimp2_runs ;;
    pellisand-gimp3)
      check "GIMP $(as_user bash tools/gimp3-console.sh --version) with a fresh profile runs plug-in-pellisand, also editable" gimp3_runs
      ;;
    pellisand-batch)
      check "pellisand-batch: --help, --version and a run on the sample" batch_works
      check "pellisand-batch: a TIFF through OpenImageIO's module" batch_reads_tiff
      check "man pellisand-batch" manual_page_shows
      check "the bash completion loads" completion_loads
      ;;
  esac
done

# apt keeps a dependency's recommended packages (ca-certificates, openssl
# on Debian 12) as long as anything installed recommends them, as GIMP's
# libraries do; counting those as the packages' own, they go too.
apt-get purge -y -qq --autoremove -o APT::AutoRemove::RecommendsImportant=false "$@" >"$work/purge.log" 2>&1
check "apt-get purge --autoremove $*" test $? -eq 0 || cat "$work/purge.log"
files_now >"$work/files-after"
packages_now >"$work/packages-after"
check "no file left behind" diff "$work/files-before" "$work/files-after"
check "no package left behind" diff "$work/packages-before" "$work/packages-after"
exit $((failures > 0))
