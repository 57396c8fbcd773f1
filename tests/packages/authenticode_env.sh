# Sourced by the Authenticode tests: what a releaser has, made here.
#   authenticode_keys DIR      a root, a code-signing certificate for Marbeck
#                              (DIR/signer-chain.pem) and a timestamping one,
#                              all issued by the root (DIR/root.pem)
#   authenticode_token DIR     the signing key moved into a SoftHSM2 token of
#                              its own (SOFTHSM2_CONF exported), and
#                              authenticode_uri PIN, the key's pkcs11: URI
#   authenticode_tsa_start DIR a timestamp server on 127.0.0.1 (openssl ts
#                              -reply behind Python's http.server), its URL in
#                              tsa_url; authenticode_tsa_stop ends it
softhsm_module=/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so
token_label=quorvane-release
token_pin=246810

authenticode_keys() {
    local dir=$1
    mkdir -p "$dir"
    (
        cd "$dir" || exit 1
        openssl req -x509 -newkey rsa:3072 -nodes -keyout root.key -out root.pem -days 3650 \
            -subj '/CN=Quorvane Test Root/O=Quorvane tests' \
            -addext basicConstraints=critical,CA:true -addext keyUsage=critical,keyCertSign,cRLSign &&
        issue() {  # issue NAME SUBJECT EXTENSIONS
            openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "$2" &&
            printf '%s\n' "$3" >"$1.ext" &&
            openssl x509 -req -in "$1.csr" -CA root.pem -CAkey root.key -CAcreateserial \
                -days 3650 -extfile "$1.ext" -out "$1.pem"
        } &&
        issue signer '/CN=Marbeck/O=Marbeck' \
            $'basicConstraints=CA:false\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning' &&
        issue tsa '/CN=Quorvane Test Timestamps/O=Quorvane tests' \
            $'basicConstraints=CA:false\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=critical,timeStamping' &&
        cat signer.pem root.pem >signer-chain.pem
    ) >"$dir/keys.log" 2>&1
}

authenticode_token() {
    local dir=$1
    mkdir -p "$dir/tokens"
    printf 'directories.tokendir = %s\nobjectstore.backend = file\nlog.level = ERROR\n' "$dir/tokens" >"$dir/softhsm2.conf"
    export SOFTHSM2_CONF=$dir/softhsm2.conf
    # The key as a token takes it, and then nowhere but in the token.
    openssl pkcs8 -topk8 -nocrypt -in "$dir/signer.key" -out "$dir/signer.p8" &&
    softhsm2-util --init-token --free --label "$token_label" --pin "$token_pin" --so-pin 135791 &&
    softhsm2-util --import "$dir/signer.p8" --token "$token_label" --label signer --id 01 --pin "$token_pin" &&
    rm -f "$dir/signer.key" "$dir/signer.p8"
}

authenticode_uri() { printf 'pkcs11:token=%s;object=signer;type=private;pin-value=%s' "$token_label" "$1"; }

authenticode_tsa_start() {
    local dir=$1
    mkdir -p "$dir/tsa"
    rm -f "$dir/tsa/port"
    echo 01 >"$dir/tsa/serial"
    cat >"$dir/tsa/tsa.cnf" <<EOF
[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
serial = $dir/tsa/serial
signer_digest = sha256
default_policy = 1.3.6.1.4.1.55555.1
digests = sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_alg = sha256
EOF
    # Port 0: the system picks a free one, which the server writes out.
    python3 - "$dir" >"$dir/tsa/server.log" 2>&1 <<'EOF' &
import http.server, os, subprocess, sys, tempfile
d = sys.argv[1]
class Reply(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers["Content-Length"]))
        with tempfile.TemporaryDirectory() as t:
            with open(f"{t}/q", "wb") as f:
                f.write(query)
            done = subprocess.run(["openssl", "ts", "-reply", "-config", f"{d}/tsa/tsa.cnf",
                "-queryfile", f"{t}/q", "-signer", f"{d}/tsa.pem", "-inkey", f"{d}/tsa.key",
                "-chain", f"{d}/root.pem", "-out", f"{t}/r"], capture_output=True)
            reply = open(f"{t}/r", "rb").read() if done.returncode == 0 else b""
        self.send_response(200 if reply else 500)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)
server = http.server.HTTPServer(("127.0.0.1", 0), Reply)
with open(f"{d}/tsa/port.new", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(f"{d}/tsa/port.new", f"{d}/tsa/port")
server.serve_forever()
EOF
    tsa_pid=$!
    wait_until 10 test -s "$dir/tsa/port" || return 1
    tsa_url=http://127.0.0.1:$(cat "$dir/tsa/port")
}

authenticode_tsa_stop() {
    [ -n "${tsa_pid:-}" ] && kill "$tsa_pid" 2>/dev/null && wait "$tsa_pid" 2>/dev/null
    tsa_pid=
}
