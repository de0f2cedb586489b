# Shared by scripts/run, scripts/test, scripts/bench and scripts/provision.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# Debian packages the project builds and runs with, as a minimal Debian 12 installs them with
# --no-install-recommends (see scripts/check-fresh): pkg-config finds libzip, libdeflate and poppler's
# C++ interface (the PDF invoices' words); fonts-liberation2
# is the Arial substitute the report templates name; librsvg2-bin renders the icon;
# qt6-translations-l10n puts Qt's own dialogs in Spanish.
PKGS_BUILD="g++ cmake ninja-build ccache pkg-config qt6-base-dev libqt6sql6-odbc libqt6sql6-sqlite unixodbc
  unixodbc-dev libsqliteodbc odbc-postgresql libzip-dev libdeflate-dev libssl-dev libpoppler-cpp-dev sqlite3 postgresql-client fonts-liberation2
  librsvg2-bin qt6-translations-l10n"
# pdftotext and pdffonts read the printed PDFs back; the print test also runs with DejaVu alone;
# dpkg-dev, file, desktop-file-utils, appstream and groff-base build and check the Debian package;
# clang-format checks the layout of the sources; python3-openpyxl and python3-xlsxwriter write the import
# tests' workbooks, python3-reportlab and wkhtmltopdf their PDF invoices.
PKGS_TEST="postgresql xvfb xauth poppler-utils openssl fonts-dejavu-core dpkg-dev file desktop-file-utils
  appstream groff-base clang-format python3-openpyxl python3-xlsxwriter python3-reportlab wkhtmltopdf"

say() { printf '%s\n' "$*" >&2; }

# Every C++ source laid out as .clang-format says; names the files that are not.
check_format() {
  local files
  files=$(cd "$ROOT" && { git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz -name '*.cpp' -o -name '*.h'; })
  local bad
  bad=$(cd "$ROOT" && for f in $files; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done)
  if [ -n "$bad" ]; then
    say "not laid out as .clang-format says (run clang-format -i on them):"
    say "$bad"
    return 1
  fi
}

# Sets one value of the program's settings (the ini file the program keeps its registry in: keys under
# Software\Tarvena\VelmoraFact, as the section [Software] holds them) and leaves the file to its owner.
escribo_ajuste() { # file name value
  local file="$1" name="$2" value="$3" tmp
  mkdir -p "$(dirname "$file")"
  [ -e "$file" ] || : > "$file"
  chmod 600 "$file"
  tmp="$(mktemp "$file.XXXXXX")"
  # Through the environment: awk would read escapes in -v values.
  CLAVE="Tarvena\\VelmoraFact\\$name" VALOR="$value" awk '
    BEGIN { clave = ENVIRON["CLAVE"]; valor = ENVIRON["VALOR"]; hecho = 0; en = 0; lc = tolower(clave) "=" }
    /^\[/ { if (en && !hecho) { print clave "=" valor; hecho = 1 } en = (tolower($0) == "[software]") }
    { if (en && index(tolower($0), lc) == 1) { if (!hecho) print clave "=" valor; hecho = 1; next } print }
    END { if (!hecho) { if (!en) { if (NR > 0) print ""; print "[Software]" } print clave "=" valor } }' "$file" > "$tmp"
  chmod 600 "$tmp"
  mv -f "$tmp" "$file"
}

# Installs with apt-get only what is missing.
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Configures and builds into $1 (default build/), type $2 (default Release).
build_project() {
  local dir="${1:-$ROOT/build}" type="${2:-Release}"
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" ${CMAKE_EXTRA:-} >/dev/null
  cmake --build "$dir" -j"${JOBS:-2}"
}

# A free TCP port on loopback.
free_port() {
  local p
  for p in $(seq "${1:-54330}" 65000); do
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null && { exec 3>&- 3<&-; continue; }
    echo "$p"; return 0
  done
  return 1
}

# Starts a throwaway PostgreSQL cluster of its own; sets PG_DIR, PG_PORT and exports VELMORA_PG_*.
# The role "sysdba" with the default password is the one the program logs in as.
pg_start() {
  local bin
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)
  [ -n "$bin" ] || { say "PostgreSQL server not installed"; return 1; }
  PG_BIN="$bin" # pg_stop needs it also when the start fails
  PG_DIR=$(mktemp -d /tmp/velmora-pg.XXXXXX)
  chown postgres:postgres "$PG_DIR"
  PG_PORT=$(free_port 54330)
  local as=(runuser -u postgres --)
  [ "$(id -u)" -ne 0 ] && as=()
  "${as[@]}" "$bin/initdb" -D "$PG_DIR/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >/dev/null
  "${as[@]}" "$bin/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/log" -w -o "-p $PG_PORT -k $PG_DIR -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null \
    || { say "PostgreSQL did not start:"; tail -n 20 "$PG_DIR/log" >&2; return 1; }
  export VELMORA_PG_HOST=127.0.0.1 VELMORA_PG_PORT="$PG_PORT" VELMORA_PG_USER=postgres VELMORA_PG_BIN="$bin"
  psql -h 127.0.0.1 -p "$PG_PORT" -U postgres -d postgres -q -c "CREATE ROLE sysdba LOGIN CREATEDB PASSWORD 'plumtrove'" >/dev/null
}

pg_stop() {
  [ -n "${PG_DIR:-}" ] || return 0
  local as=(runuser -u postgres --)
  [ "$(id -u)" -ne 0 ] && as=()
  "${as[@]}" "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PG_DIR"
  PG_DIR=""
}
