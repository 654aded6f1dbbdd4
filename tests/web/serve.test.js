// The site's server (tools/web_serve.py) on a small folder of its own: the compressed copy a
// browser takes, with the headers caches need; an unchanged file revalidated for nothing; one
// connection kept for several requests; idle and half-sent requests cut off; and nothing served
// from outside the folder, whatever the path or a link in it says.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const { spawn } = require("node:child_process");

const script = path.join(__dirname, "../../tools/web_serve.py");
let dir, outside, server, port;

test.before(async () => {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), "facepuzzle-serve-"));
  dir = path.join(top, "site");
  outside = path.join(top, "secret.txt");
  fs.mkdirSync(path.join(dir, "sub"), { recursive: true });
  fs.writeFileSync(outside, "not for the web\n");
  const js = "console.log('facepuzzle');\n".repeat(200);
  fs.writeFileSync(path.join(dir, "game.js"), js);
  fs.writeFileSync(path.join(dir, "game.js.br"), zlib.brotliCompressSync(js));
  fs.writeFileSync(path.join(dir, "game.js.gz"), zlib.gzipSync(js));
  fs.writeFileSync(path.join(dir, "index.html"), "<!doctype html><title>x</title>\n");
  fs.writeFileSync(path.join(dir, "plain.wasm"), Buffer.from([0, 97, 115, 109, 1, 0, 0, 0]));
  fs.writeFileSync(path.join(dir, ".hidden"), "dot file\n");
  fs.symlinkSync(outside, path.join(dir, "link.txt"));
  fs.symlinkSync(top, path.join(dir, "sub", "up"));
  server = spawn("python3", [script, "--dir", dir, "--port", "0", "--timeout", "1"], { stdio: ["ignore", "pipe", "inherit"] });
  port = await new Promise((resolve, reject) => {
    server.on("exit", (code) => reject(new Error("the server ended: " + code)));
    server.stdout.on("data", (d) => { const m = /serving http:\/\/[^:]+:(\d+)\//.exec(String(d)); if (m) resolve(Number(m[1])); });
  });
});
test.after(() => {
  server.kill();
  fs.rmSync(path.dirname(dir), { recursive: true, force: true });
});

// One raw HTTP exchange on a socket: what was sent back, once the server closes or `until` has it.
function raw(chunks, { gap = 0, until = null, wait = 5000 } = {}) {
  return new Promise((resolve, reject) => {
    const s = net.connect(port, "127.0.0.1");
    let got = "", done = false;
    const began = Date.now();
    const end = (closed) => { if (!done) { done = true; s.destroy(); resolve({ got, closed, ms: Date.now() - began }); } };
    s.on("data", (d) => { got += d.toString("latin1"); if (until && until(got)) end(false); });
    s.on("close", () => end(true));
    s.on("error", reject);
    setTimeout(() => end(false), wait);
    (async () => {
      for (const c of chunks) {
        if (done) return;
        s.write(c);
        if (gap) await new Promise((r) => setTimeout(r, gap));
      }
    })();
  });
}
const get = (p, headers = {}) => fetch(`http://127.0.0.1:${port}${p}`, { headers });

test("the compressed copy the browser takes, with its coding, Vary and revalidation", async () => {
  const js = fs.readFileSync(path.join(dir, "game.js"));
  const cases = [
    // Accept-Encoding, the coding sent
    ["br, gzip", "br"],
    ["gzip, deflate", "gzip"],
    ["gzip;q=0, br;q=0", null],
    ["identity", null],
  ];
  for (const [accept, coding] of cases) {
    // Node's fetch would undo the coding; the raw reply shows what went on the wire.
    const r = await raw([`GET /game.js HTTP/1.1\r\nHost: x\r\nAccept-Encoding: ${accept}\r\nConnection: close\r\n\r\n`]);
    const [head, ...rest] = r.got.split("\r\n\r\n");
    const body = Buffer.from(rest.join("\r\n\r\n"), "latin1");
    assert.match(head, /^HTTP\/1\.1 200/, accept);
    assert.match(head, /\r\nVary: Accept-Encoding/i, accept);
    assert.match(head, /\r\nCache-Control: no-cache/i, accept);
    assert.match(head, /\r\nContent-Type: text\/javascript/i, accept);
    const sent = (/\r\nContent-Encoding: (\S+)/i.exec(head) || [])[1] || null;
    assert.equal(sent, coding, accept);
    assert.equal(Number(/\r\nContent-Length: (\d+)/i.exec(head)[1]), body.length, accept);
    const plain = coding === "br" ? zlib.brotliDecompressSync(body) : coding === "gzip" ? zlib.gunzipSync(body) : body;
    assert.ok(plain.equals(js), `${accept}: the file itself`);
  }
  const first = await get("/game.js");
  const tag = first.headers.get("etag");
  assert.ok(tag, "an ETag");
  assert.equal((await get("/game.js", { "If-None-Match": tag })).status, 304);
  assert.equal((await get("/plain.wasm")).headers.get("content-type"), "application/wasm");
  // A file changed after its compressed copies were made goes out as it is.
  fs.appendFileSync(path.join(dir, "game.js"), "// changed\n");
  const changed = await raw([`GET /game.js HTTP/1.1\r\nHost: x\r\nAccept-Encoding: br\r\nConnection: close\r\n\r\n`]);
  assert.doesNotMatch(changed.got.split("\r\n\r\n")[0], /Content-Encoding/i);
  assert.match(changed.got, /\/\/ changed\n$/);
});

test("nothing from outside the folder: links, dot dot, dot files and listings are not found", async () => {
  for (const p of ["/link.txt", "/sub/up/secret.txt", "/../secret.txt", "/%2e%2e/secret.txt", "/sub/..%2f..%2fsecret.txt",
                   "/.hidden", "/sub/", "/sub", "/nothing.js", "/game.js%00.txt"]) {
    const r = await raw([`GET ${p} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`]);
    assert.match(r.got, /^HTTP\/1\.1 404/, p);
    assert.doesNotMatch(r.got, /not for the web|dot file/, p);
  }
  assert.equal((await get("/")).status, 200, "the folder's index.html");
});

test("one connection carries several requests; an idle or half-sent one is closed", async () => {
  const req = "GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n";
  const two = await raw([req + req], { until: (g) => (g.match(/HTTP\/1\.1 200/g) || []).length === 2 });
  assert.equal(two.closed, false, "both answered on one connection, which stays open");
  const idle = await raw([req], { wait: 5000 });
  assert.ok(idle.closed && idle.ms >= 900 && idle.ms < 4000, `an idle connection is closed after the timeout (${idle.ms} ms)`);
  // A request trickling in, a few bytes at a time, each well within the timeout.
  const slow = await raw("GET /index.html HTTP/1.1\r\nHost: x\r\nX-Slow: 12345678901234567890\r\n\r\n".match(/.{1,4}/gs), { gap: 300, wait: 8000 });
  assert.ok(slow.closed && slow.ms < 4000, `a half-sent request is cut off (${slow.ms} ms)`);
  assert.doesNotMatch(slow.got, /200 OK/);
});
