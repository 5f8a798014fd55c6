#!/usr/bin/env bash
# Starts or stops the local HTTPS update host of the tests and the benchmark.
# Usage: update_host.sh start|stop HOST_DIR PKI_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
action=$1
host=$2
pki=${3:-$host/pki}

stop() {
  if [[ -f "$host/server.pid" ]]; then
    kill "$(cat "$host/server.pid")" 2>/dev/null || true
    rm -f "$host/server.pid"
  fi
  rm -f "$host/ports.txt"
}

case $action in
  start)
    stop
    mkdir -p "$host/www"
    : >"$host/requests.log"
    python3 "$here/update_host.py" --www "$host/www" --log "$host/requests.log" --pki "$pki" \
      --ports "$host/ports.txt" </dev/null >"$host/server.out" 2>&1 &
    echo $! >"$host/server.pid"
    for _ in $(seq 200); do
      [[ -s "$host/ports.txt" ]] && exit 0
      kill -0 "$(cat "$host/server.pid")" 2>/dev/null || break
      sleep 0.05
    done
    echo "update host did not start:" >&2
    cat "$host/server.out" >&2
    stop
    exit 1
    ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop HOST_DIR [PKI_DIR]" >&2; exit 2 ;;
esac
