// Loopback stand-in for the Zorvi speech service. The application starts it in
// the local environment, and the tests start it to talk to a real socket.
//
// Environment:
//   DICTATION_PORT          port on 127.0.0.1 (0 picks a free one)
//   DICTATION_TOKEN         shared secret; every request must carry "Bearer <token>"
//   DICTATION_PID_FILE      where the process id is written once listening
//   DICTATION_PROFILES_DIR  folder for profile files; not read yet, as no REST endpoint is served
//
// Exit status 3 means the port is taken. Test hooks live under "/test/" and
// need the same bearer token; see the README's "Stand-in service" section.
import http from 'node:http';
import fs from 'node:fs';
import { WebSocketServer } from 'ws';

const port = Number.parseInt(process.env.DICTATION_PORT ?? '', 10);
const token = process.env.DICTATION_TOKEN ?? '';
const pidFile = process.env.DICTATION_PID_FILE ?? '';

if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error('stand-in: DICTATION_PORT must be a port number');
  process.exit(2);
}
if (token === '') {
  console.error('stand-in: DICTATION_TOKEN is not set');
  process.exit(2);
}

const bytesPerMillisecond = 32; // 16 kHz mono, 16-bit samples
const statusTexts = { 401: 'Unauthorized', 410: 'Gone', 426: 'Upgrade Required' };
const refusalBodies = {
  401: { error: { code: 'unauthorized', message: 'The access token was not accepted.' } },
  410: { error: { code: 'account_deleted', message: 'This account no longer exists.' } },
  426: { error: { code: 'update_required', message: 'Please update Zorvi.' } },
};

// What tests have asked for, and what the service has seen.
const state = {
  answers: [],   // queued answers for the next "stop"s
  refusals: [],  // HTTP statuses for the next upgrades
  upgrades: 0,   // upgrade requests seen, refused or not
  connections: [],
};
const sockets = new Set();

const authorized = (req) => req.headers.authorization === `Bearer ${token}`;
const pathOf = (req) => new URL(req.url, 'http://127.0.0.1').pathname;

function sendJson(res, status, body) {
  const text = JSON.stringify(body);
  res.writeHead(status, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) });
  res.end(text);
}

function refuseUpgrade(socket, status) {
  const text = JSON.stringify(refusalBodies[status] ?? { error: { code: 'refused', message: 'Refused.' } });
  socket.end(
    `HTTP/1.1 ${status} ${statusTexts[status] ?? 'Refused'}\r\n` +
      'Content-Type: application/json\r\n' +
      `Content-Length: ${Buffer.byteLength(text)}\r\n` +
      'Connection: close\r\n\r\n' +
      text,
  );
}

function readBody(req) {
  return new Promise((resolve) => {
    const chunks = [];
    req.on('data', (chunk) => chunks.push(chunk));
    req.on('end', () => {
      try {
        resolve(JSON.parse(Buffer.concat(chunks).toString('utf8') || '{}'));
      } catch {
        resolve(undefined);
      }
    });
  });
}

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);
// A queued answer is a text, or the fields of a result, or an error object.
const isAnswer = (value) =>
  typeof value === 'string' || (isObject(value) && (value.error === undefined || isObject(value.error)));

function answerFor(dictation) {
  const ms = Math.floor(dictation.audioBytes / bytesPerMillisecond);
  const queued = state.answers.shift();
  if (queued !== undefined && queued.error !== undefined) {
    return {
      type: 'error',
      id: dictation.id,
      code: queued.error.code ?? 'internal',
      message: queued.error.message ?? 'Something went wrong.',
    };
  }
  if (queued === undefined && dictation.audioBytes === 0) {
    return { type: 'error', id: dictation.id, code: 'no_speech', message: 'No speech was detected.' };
  }
  const fields = typeof queued === 'string' ? { text: queued } : (queued ?? {});
  const text = fields.text ?? `Recording of ${ms} ms.`;
  return {
    type: 'result',
    id: dictation.id,
    text,
    quality: 'clean',
    insert: 'paste',
    timings: { totalMs: ms },
    snippets: [],
    style: 'as_spoken',
    raw: text,
    ...fields,
  };
}

function handleDictationSocket(ws, req) {
  const record = { headers: req.headers, frames: [] };
  state.connections.push(record);
  sockets.add(ws);
  let dictation = null;

  ws.on('close', () => sockets.delete(ws));
  ws.on('message', (data, isBinary) => {
    if (isBinary) {
      // Audio frames of one size in a row are kept as one run, so a long
      // session holds a few runs, not a record per frame.
      const last = record.frames[record.frames.length - 1];
      if (last !== undefined && last.audio === data.length) last.count += 1;
      else record.frames.push({ audio: data.length, count: 1 });
      if (dictation !== null) dictation.audioBytes += data.length;
      return;
    }
    let message;
    try {
      message = JSON.parse(data.toString('utf8'));
    } catch {
      record.frames.push({ unreadable: true });
      return;
    }
    record.frames.push({ type: message.type, id: message.id });
    if (typeof message.id !== 'string') return;
    switch (message.type) {
      case 'start':
        dictation = { id: message.id, audioBytes: 0 };
        ws.send(JSON.stringify({ type: 'ready', id: message.id }));
        break;
      case 'stop':
        if (dictation !== null && dictation.id === message.id) {
          ws.send(JSON.stringify(answerFor(dictation)));
          dictation = null;
        } else {
          ws.send(JSON.stringify({ type: 'error', id: message.id, code: 'unknown_dictation', message: 'No such dictation.' }));
        }
        break;
      case 'cancel':
        if (dictation !== null && dictation.id === message.id) dictation = null;
        break;
      default:
        break;
    }
  });
}

async function handleTestHook(req, res, path) {
  if (req.method === 'GET' && path === '/test/received') {
    const connections = state.connections.map(({ headers, frames }) => ({
      headers,
      frames: frames.flatMap((frame) =>
        frame.audio === undefined ? [frame] : Array.from({ length: frame.count }, () => ({ audio: frame.audio }))),
    }));
    return sendJson(res, 200, { upgrades: state.upgrades, open: sockets.size, connections });
  }
  if (req.method !== 'POST') return sendJson(res, 405, { error: { code: 'method_not_allowed' } });
  const body = await readBody(req);
  if (body === undefined) return sendJson(res, 400, { error: { code: 'bad_json' } });
  switch (path) {
    case '/test/answers': {
      const answers = Array.isArray(body.answers) ? body.answers : [];
      if (!answers.every(isAnswer)) return sendJson(res, 400, { error: { code: 'bad_answer' } });
      state.answers.push(...answers);
      return sendJson(res, 200, { queued: state.answers.length });
    }
    case '/test/refuse': {
      if (!Number.isInteger(body.status) || body.status < 200 || body.status > 599) {
        return sendJson(res, 400, { error: { code: 'bad_status' } });
      }
      const times = Number.isInteger(body.times) ? body.times : 1;
      for (let i = 0; i < times; i += 1) state.refusals.push(body.status);
      return sendJson(res, 200, { queued: state.refusals.length });
    }
    case '/test/close':
      for (const ws of sockets) ws.close(body.code, typeof body.reason === 'string' ? body.reason : '');
      return sendJson(res, 200, { closed: sockets.size });
    case '/test/reset':
      state.answers = [];
      state.refusals = [];
      state.upgrades = 0;
      state.connections = [];
      return sendJson(res, 200, {});
    default:
      return sendJson(res, 404, { error: { code: 'not_found' } });
  }
}

const server = http.createServer((req, res) => {
  const path = pathOf(req);
  if (path === '/health') return sendJson(res, 200, { status: 'ok' });
  if (!authorized(req)) return sendJson(res, 401, refusalBodies[401]);
  if (path.startsWith('/test/')) {
    handleTestHook(req, res, path).catch(() => sendJson(res, 500, { error: { code: 'internal' } }));
    return;
  }
  return sendJson(res, 404, { error: { code: 'not_found', message: 'No such endpoint.' } });
});

const wss = new WebSocketServer({ noServer: true });
server.on('upgrade', (req, socket, head) => {
  state.upgrades += 1;
  const path = pathOf(req);
  if (path !== '/v1/dictate') {
    socket.end('HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n');
    return;
  }
  if (!authorized(req)) return refuseUpgrade(socket, 401);
  const refusal = state.refusals.shift();
  if (refusal !== undefined) return refuseUpgrade(socket, refusal);
  wss.handleUpgrade(req, socket, head, (ws) => handleDictationSocket(ws, req));
});

server.on('error', (error) => {
  if (error.code === 'EADDRINUSE') {
    console.error(`stand-in: port ${port} is already in use`);
    process.exit(3);
  }
  console.error(`stand-in: ${error.message}`);
  process.exit(1);
});

server.listen(port, '127.0.0.1', () => {
  if (pidFile !== '') {
    try {
      fs.writeFileSync(pidFile, `${process.pid}\n`);
    } catch (error) {
      console.error(`stand-in: cannot write the PID file: ${error.message}`);
    }
  }
  console.log(`stand-in: listening on 127.0.0.1:${server.address().port}`);
});

function shutDown() {
  for (const ws of sockets) ws.terminate();
  server.close(() => process.exit(0));
  setTimeout(() => process.exit(0), 1000).unref();
}
process.on('SIGTERM', shutDown);
process.on('SIGINT', shutDown);
