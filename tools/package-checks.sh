# SPDX-License-Identifier: GPL-3.0-or-later
# What the checks of installed packages share, inside a clean chroot
# (tools/clean-chroot.sh): a user to run things as, the system's files and
# packages to compare before and after, the checks that each package works,
# and purging. Used by tools/check-installed-packages.sh (packages from
# dist/) and tools/check-apt-repository.sh (from the apt repository).
# Sourced, not run.
cd /src || exit 1
source tests/tools/checks.sh
source tools/debian-releases.sh
export DEBIAN_FRONTEND=noninteractive
release=$(release_suffix "$(this_codename)") || exit 1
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
# What the purge is compared with: the system as it is now.
remember_the_system() {
  files_now >"$work/files-before"
  packages_now >"$work/packages-before"
}

# The plug-in runs in GIMP's system folder with the user's profile: on the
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
# The package's version is the program's with this Debian's suffix (+deb12).
batch_works() {
  local version
  version=$(dpkg-query -W -f='${Version}' pellisand-batch)
  as_user pellisand-batch --help | grep -q '^Usage: pellisand-batch' &&
    [[ $version == *"+$release" ]] &&
    test "$(as_user pellisand-batch --version)" = "pellisand-batch ${version%"+$release"}" &&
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

# check_packages_work PACKAGE...: each is installed and does its work;
# GIMP's profile is a fresh one the first time, then the one it left.
profile="a fresh"
check_packages_work() {
  local package
  for package in "$@"; do
    check "$package is installed" sh -c "dpkg-query -W -f='\${Status}' $package | grep -q 'install ok installed'"
  done
  for package in "$@"; do
    case $package in
      pellisand-gimp2) check "GIMP 2.10 with $profile profile runs plug-in-pellisand" gimp2_runs ;;
      pellisand-gimp3)
        check "GIMP $(as_user bash tools/gimp3-console.sh --version) with $profile profile runs plug-in-pellisand, also editable" gimp3_runs
        ;;
      pellisand-batch)
        check "pellisand-batch: --help, --version and a run on the sample" batch_works
        check "pellisand-batch: a TIFF through OpenImageIO's module" batch_reads_tiff
        check "man pellisand-batch" manual_page_shows
        check "the bash completion loads" completion_loads
        ;;
    esac
  done
  profile="the same"
}

# check_purge_leaves_nothing PACKAGE...: purging them with what they
# brought gives back the system remember_the_system saw.
# apt keeps a dependency's recommended packages (ca-certificates, openssl
# on Debian 12) as long as anything installed recommends them, as GIMP's
# libraries do, and a dependency that anything suggests (libelf, which
# systemd suggests on Debian 13); counting those as the packages' own,
# they go too.
check_purge_leaves_nothing() {
  apt-get purge -y -qq --autoremove -o APT::AutoRemove::RecommendsImportant=false \
    -o APT::AutoRemove::SuggestsImportant=false "$@" >"$work/purge.log" 2>&1
  check "apt-get purge --autoremove $*" test $? -eq 0 || cat "$work/purge.log"
  files_now >"$work/files-after"
  packages_now >"$work/packages-after"
  check "no file left behind" diff "$work/files-before" "$work/files-after"
  check "no package left behind" diff "$work/packages-before" "$work/packages-after"
}
