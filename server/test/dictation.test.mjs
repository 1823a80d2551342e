// The stand-in as the application meets it: a real process on loopback, its
// dictation socket and its REST endpoints, its profile kept in a folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { fileURLToPath } from 'node:url';
import WebSocket from 'ws';

const serverFile = fileURLToPath(new URL('../server.mjs', import.meta.url));
const token = 'stand-in-test-token';

async function started(env) {
  const child = spawn(process.execPath, [serverFile], {
    env: { ...process.env, ...env, DICTATION_PORT: '0', DICTATION_TOKEN: token },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const port = await new Promise((resolve, reject) => {
    let output = '';
    const deadline = setTimeout(() => reject(new Error(`no port in ${JSON.stringify(output)}`)), 20000);
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const found = /listening on 127\.0\.0\.1:(\d+)/u.exec(output);
      if (found) {
        clearTimeout(deadline);
        resolve(Number(found[1]));
      }
    });
    child.on('exit', (code) => reject(new Error(`stand-in exited with ${code}`)));
  });
  const request = async (method, route, body) => {
    const answer = await fetch(`http://127.0.0.1:${port}${route}`, {
      method,
      headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    return { status: answer.status, body: await answer.json() };
  };
  // One whole dictation: start, a second of audio, stop; the service's answer,
  // with when it arrived here on the service's clock ("arrivedAt").
  const dictate = (context, purpose = 'dictation') => new Promise((resolve, reject) => {
    const socket = new WebSocket(`ws://127.0.0.1:${port}/v1/dictate`, { headers: { Authorization: `Bearer ${token}` } });
    const id = `d-${Math.random().toString(36).slice(2)}`;
    socket.on('error', reject);
    socket.on('open', () => {
      socket.send(JSON.stringify({ type: 'start', id, purpose, settings: {}, context }));
      socket.send(Buffer.alloc(32000));
      socket.send(JSON.stringify({ type: 'stop', id }));
    });
    socket.on('message', (data) => {
      const arrivedAt = performance.timeOrigin + performance.now();
      const message = JSON.parse(data.toString('utf8'));
      if (message.type === 'ready') return;
      socket.close();
      resolve({ ...message, arrivedAt });
    });
  });
  const stop = () => new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.once('exit', resolve);
    child.kill('SIGTERM');
  });
  return { request, dictate, stop };
}

function folders() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'stand-in-'));
  const applications = path.join(root, 'system', 'applications');
  fs.mkdirSync(applications, { recursive: true });
  fs.writeFileSync(path.join(applications, 'org.xfce.mousepad.desktop'),
    '[Desktop Entry]\nType=Application\nName=Mousepad\nCategories=Utility;TextEditor;GTK;\n');
  return {
    root,
    env: {
      DICTATION_PROFILES_DIR: path.join(root, 'profiles'),
      XDG_DATA_HOME: path.join(root, 'home'),
      XDG_DATA_DIRS: path.join(root, 'system'),
    },
  };
}

test('a cue spoken in a dictation comes back as its snippet, named in the answer', async () => {
  const { root, env } = folders();
  const server = await started(env);
  try {
    const profile = (await server.request('GET', '/v1/profile')).body;
    const made = await server.request('POST', '/v1/profile/snippets',
      { revision: profile.revision, cue: 'Office Hours', text: 'Office hours: 9 to 5' });
    assert.equal(made.status, 200);
    await server.request('POST', '/test/answers', {
      answers: ['Here are my office hours.', 'No cue here.', { text: 'Office hours: 9 to 5', snippets: ['Office Hours'] }],
    });
    const spoken = await server.dictate({ bundleId: 'org.xfce.mousepad', windowTitle: 'notes' });
    assert.equal(spoken.type, 'result');
    assert.equal(spoken.text, 'Here are my Office hours: 9 to 5.');
    assert.deepEqual(spoken.snippets, ['Office Hours']);
    assert.equal(spoken.raw, 'Here are my office hours.');
    const plain = await server.dictate({ bundleId: 'org.xfce.mousepad', windowTitle: 'notes' });
    assert.deepEqual([plain.text, plain.snippets], ['No cue here.', []]);
    // An answer that names its snippets itself is sent as it is, not expanded again.
    const named = await server.dictate({ bundleId: 'org.xfce.mousepad', windowTitle: 'notes' });
    assert.deepEqual([named.text, named.snippets], ['Office hours: 9 to 5', ['Office Hours']]);
  } finally {
    await server.stop();
    fs.rmSync(root, { recursive: true, force: true });
  }
});

test('the insights count every dictation but practice, by kind of app, and keep them through a restart', async () => {
  const { root, env } = folders();
  let server = await started(env);
  try {
    await server.request('POST', '/test/answers', {
      answers: ['one two three', 'four five', 'practice words here', 'six — seven! \u2066eight\u2069'],
    });
    await server.dictate({ bundleId: 'org.xfce.mousepad', windowTitle: '' });
    await server.dictate({ bundleId: 'chromium', windowTitle: '', site: 'mail.google.com' });
    await server.dictate({ bundleId: 'net.whatsapp.WhatsApp', windowTitle: '' }, 'practice');
    await server.dictate({ bundleId: 'XTerm', windowTitle: '' });
    const expected = {
      documents: { dictations: 1, words: 3 },
      email: { dictations: 1, words: 2 },
      other: { dictations: 1, words: 3 },
    };
    const check = (record) => {
      assert.equal(record.lifetimeWords, 8);
      assert.equal(record.desktopWords, 8);
      assert.equal(record.heatmap.reduce((sum, day) => sum + day.words, 0), 8);
      for (const use of record.kinds) {
        assert.deepEqual({ dictations: use.dictations, words: use.words }, expected[use.kind] ?? { dictations: 0, words: 0 },
          use.kind);
      }
    };
    check((await server.request('GET', '/v1/insights')).body);
    await server.stop();
    server = await started(env);
    check((await server.request('GET', '/v1/insights')).body);
    // A reset forgets them for good.
    await server.request('POST', '/test/reset', {});
    await server.stop();
    server = await started(env);
    assert.equal((await server.request('GET', '/v1/insights')).body.lifetimeWords, 0);
  } finally {
    await server.stop();
    fs.rmSync(root, { recursive: true, force: true });
  }
});

test('a result is stamped answered as it leaves, before the insights it changed are written', async () => {
  const { root, env } = folders();
  const server = await started(env);
  try {
    await server.request('POST', '/test/record', {});
    const arrivals = new Map();
    for (let round = 0; round < 20; round += 1) {
      const answer = await server.dictate({ bundleId: 'org.xfce.mousepad', windowTitle: '' });
      assert.equal(answer.type, 'result');
      arrivals.set(answer.id, answer.arrivedAt);
    }
    const { dictations } = (await server.request('GET', '/test/dictations')).body;
    assert.equal(dictations.length, 20);
    // Each process anchors its clock at its own start, a fraction of a millisecond
    // apart; a stamp taken after the insights were written fell tens of milliseconds behind.
    const anchorsApartMs = 5;
    for (const dictation of dictations) {
      assert.ok(dictation.answeredAt <= arrivals.get(dictation.id) + anchorsApartMs,
        `answered ${dictation.answeredAt - arrivals.get(dictation.id)} ms after the answer arrived`);
    }
  } finally {
    await server.stop();
    fs.rmSync(root, { recursive: true, force: true });
  }
});

test('insights counted just before the service is stopped are on disk when it has stopped', async () => {
  const { root, env } = folders();
  let server = await started(env);
  try {
    const rounds = 12;
    // Not waited for one by one: the writes pile up behind each other, and the stop comes at once.
    await Promise.all(Array.from({ length: rounds },
      () => server.dictate({ bundleId: 'org.xfce.mousepad', windowTitle: '' })));
    await server.stop();
    const kept = JSON.parse(fs.readFileSync(path.join(env.DICTATION_PROFILES_DIR, 'insights.json'), 'utf8'));
    assert.deepEqual(kept.dictations, { documents: rounds });
    assert.deepEqual(fs.readdirSync(env.DICTATION_PROFILES_DIR).filter((name) => name.includes('.tmp-')), []);
    server = await started(env);
    const documents = (await server.request('GET', '/v1/insights')).body.kinds.find((use) => use.kind === 'documents');
    assert.equal(documents.dictations, rounds);
  } finally {
    await server.stop();
    fs.rmSync(root, { recursive: true, force: true });
  }
});
