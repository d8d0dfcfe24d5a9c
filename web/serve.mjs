// Serves the browser build as a phone should get it, through Debian's
// http-server library (node-http-server): each file's .br or .gz made at build
// time (web/finish-app.mjs) when the browser's Accept-Encoding takes it, with
// its Content-Encoding, and every response revalidated (no-cache with an
// ETag: the names carry no hash, so a browser must ask whether a file is
// still the build's; an unchanged one costs a 304). The service worker keeps
// the copy that opens offline.
//
//   NODE_PATH=/usr/share/nodejs node web/serve.mjs APP_DIR PORT [HOST]
//
// Prints "serve: listening on PORT" once it takes requests (PORT 0 picks a
// free one).
import { createRequire } from 'node:module';
import { existsSync } from 'node:fs';
import { resolve } from 'node:path';

const [appDir, port = '8080', host = '0.0.0.0'] = process.argv.slice(2);
if (!appDir || !existsSync(resolve(appDir, 'index.html'))) {
    console.error(`serve: no index.html in ${appDir || '(no folder given)'}: run scripts/web first`);
    process.exit(2);
}
const require = createRequire(import.meta.url);
let httpServer;
try {
    httpServer = require('http-server');
} catch (e) {
    console.error('serve: Debian\'s node-http-server is missing (scripts/setup --web installs it), ' +
                  'or NODE_PATH lacks /usr/share/nodejs: ' + e.message);
    process.exit(2);
}
const server = httpServer.createServer({
    root: resolve(appDir),
    gzip: true,
    brotli: true,
    cache: 'no-cache',
    showDir: 'false',
    autoIndex: 'false',
    // The compressed and the plain file share a URL: caches must key on the encoding.
    headers: { Vary: 'Accept-Encoding' },
});
server.listen(Number(port), host, () => {
    console.log(`serve: listening on ${server.server.address().port}`);
});
