// Loopback stand-in for the Zorvi speech service. The application starts it in
// the local environment, and the tests start it to talk to a real socket.
//
// Environment:
//   DICTATION_PORT          port on 127.0.0.1 (0 picks a free one)
//   DICTATION_TOKEN         shared secret; every request must carry "Bearer <token>"
//   DICTATION_PID_FILE      where the process id is written once listening
//   DICTATION_PROFILES_DIR  folder of the profile served under "/v1" ("profile.json"); the
//                           profile stays in memory only when it is not set
//   DICTATION_SIGN_IN_EMAIL when set, the stand-in is also a sign-in provider for tests: its
//                           "oauth/token" issues this account's tokens (see signInProvider)
//
// Exit status 3 means the port is taken. Test hooks live under "/test/" and
// need the same bearer token; see the README's "Stand-in service" section.
import http from 'node:http';
import { performance } from 'node:perf_hooks';
import fs from 'node:fs';
import path from 'node:path';
import { randomBytes, randomUUID } from 'node:crypto';
import { WebSocketServer } from 'ws';
import { createAccountService } from './account.mjs';
import { createFileWriter, temporaryBeside } from './filewriter.mjs';
import { createInsightsService } from './insights.mjs';
import { createRewriteService } from './rewrite.mjs';
import { bearerMatches } from './secrets.mjs';
import { withSnippets } from './snippets.mjs';

const port = Number.parseInt(process.env.DICTATION_PORT ?? '', 10);
const token = process.env.DICTATION_TOKEN ?? '';
const pidFile = process.env.DICTATION_PID_FILE ?? '';
const profilesDir = process.env.DICTATION_PROFILES_DIR ?? '';
const signInEmail = process.env.DICTATION_SIGN_IN_EMAIL ?? '';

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
  recording: 0,  // how many of the newest connections' records are kept; none until a test asks
  recordingRound: 0, // moves on whenever the records are forgotten
  connections: [],
  conflicts: 0,  // profile writes still to be refused as stale, as if another device wrote first
  dictations: [], // while recording: the latest dictations, their audio and when each step arrived
};
// Dictations kept for "/test/dictations"; older ones are forgotten, audio and all.
const keptDictations = 32;
// Milliseconds since 1970 with a fraction, on the same clock as a test's system clock.
const nowMs = () => performance.timeOrigin + performance.now();

// A dictation's record for the tests, or none while no test records.
function keepDictation(id) {
  if (state.recording === 0) return null;
  const kept = { id, chunks: [], audioBytes: 0, startAt: nowMs(), stopAt: null, answeredAt: null, answer: null };
  state.dictations.push(kept);
  if (state.dictations.length > keptDictations) state.dictations.shift();
  return kept;
}
const sockets = new Set();

// In constant time: the answer's timing must not tell how much of a guessed token was right.
const authorized = (req) => bearerMatches(req.headers.authorization, token);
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
  const { text: queuedText, ...others } = typeof queued === 'string' ? { text: queued } : (queued ?? {});
  const spoken = queuedText ?? `Recording of ${ms} ms.`;
  // The user's snippets spoken in the text, unless the queued answer names its own.
  const found = others.snippets === undefined ? withSnippets(spoken, readProfile().snippets) : { text: spoken };
  return {
    type: 'result',
    id: dictation.id,
    text: found.text,
    quality: 'clean',
    insert: 'paste',
    timings: { totalMs: ms },
    snippets: found.snippets,
    style: 'as_spoken',
    raw: spoken,
    ...others,
  };
}

// Records of connections and their frames are for tests alone: none are kept
// until a test asks ("POST /test/record"), and then only the newest
// connections' and the first frames of each, so that the long-running local
// server holds nothing per dictation. A connection already open when the test
// asks gets its record with its next frame.
const maxRecordedConnections = 100;
const maxRecordedFrames = 1000;

function connectionRecorder(req) {
  let record = null;
  const current = () => {
    if (state.recording === 0) return null;
    // A record dropped as too old goes on filling unseen; a forgotten one starts afresh.
    if (record === null || record.round !== state.recordingRound) {
      record = { round: state.recordingRound, headers: req.headers, frames: [], framesDropped: 0 };
      state.connections.push(record);
      state.connections.splice(0, Math.max(0, state.connections.length - state.recording));
    }
    return record;
  };
  current();
  return (frame) => {
    const kept = current();
    if (kept === null) return;
    // Audio frames of one size in a row are kept as one run, so a long
    // session holds a few runs, not a record per frame.
    const last = kept.frames[kept.frames.length - 1];
    if (frame.audio !== undefined && last !== undefined && last.audio === frame.audio) last.count += 1;
    else if (kept.frames.length >= maxRecordedFrames) kept.framesDropped += 1;
    else kept.frames.push(frame.audio === undefined ? frame : { audio: frame.audio, count: 1 });
  };
}

function handleDictationSocket(ws, req) {
  const record = connectionRecorder(req);
  sockets.add(ws);
  let dictation = null;

  ws.on('close', () => sockets.delete(ws));
  ws.on('message', (data, isBinary) => {
    if (isBinary) {
      record({ audio: data.length });
      if (dictation !== null) {
        dictation.audioBytes += data.length;
        if (dictation.kept !== null) {
          dictation.kept.chunks.push(Buffer.from(data));
          dictation.kept.audioBytes += data.length;
        }
      }
      return;
    }
    let message;
    try {
      message = JSON.parse(data.toString('utf8'));
    } catch {
      record({ unreadable: true });
      return;
    }
    record(
      message.type === 'start' && isObject(message.context)
        ? { type: message.type, id: message.id, context: message.context }
        : { type: message.type, id: message.id },
    );
    if (typeof message.id !== 'string') return;
    switch (message.type) {
      case 'start':
        dictation = {
          id: message.id, audioBytes: 0, kept: keepDictation(message.id), context: message.context,
          purpose: message.purpose,
        };
        ws.send(JSON.stringify({ type: 'ready', id: message.id }));
        break;
      case 'stop':
        if (dictation !== null && dictation.id === message.id) {
          if (dictation.kept !== null) dictation.kept.stopAt = nowMs();
          const answer = answerFor(dictation);
          const sent = JSON.stringify(answer);
          // Stamped as it leaves: what the service does after the answer is no part of its way to the text.
          if (dictation.kept !== null) {
            dictation.kept.answeredAt = nowMs();
            dictation.kept.answer = answer.type;
          }
          ws.send(sent);
          if (answer.type === 'result') insightsService.noteResult(answer.text, dictation.context, dictation.purpose);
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

// The synced profile of the one local account, kept in DICTATION_PROFILES_DIR.
const profileFile = profilesDir === '' ? '' : path.join(profilesDir, 'profile.json');
const collections = ['dictionary', 'replacements', 'snippets', 'transforms'];
const settingKeys = [
  'dialect', 'digits', 'englishTerms', 'hotkey', 'autoLearn', 'uiLanguage', 'spelling', 'styles', 'commandKey',
  'localStorage', 'cloudStorage', 'contextAwareness', 'improve', 'tones', 'cleanupLevel', 'categoryOverrides',
  'autoApplyTransform', 'polish',
];
const maxDictionary = 500;
const maxTermLength = 50;
// Snippet limits count UTF-16 units, as JavaScript string lengths do.
const maxSnippets = 200;
const maxCueLength = 60;
const maxSnippetLength = 4000;

function freshProfile() {
  return {
    revision: 1,
    account: {
      userId: 'local-user', email: 'local@zorvi.invalid', name: 'Local User',
      features: { cloudStorage: true, context: true, improve: true },
    },
    settings: {
      dialect: '', digits: '', englishTerms: '', hotkey: 'right-option', autoLearn: true, uiLanguage: 'en',
      spelling: {}, commandKey: 'off', localStorage: 'store', cloudStorage: true, contextAwareness: true,
      improve: true, tones: {}, cleanupLevel: 'light', categoryOverrides: {},
    },
    dictionary: [],
    replacements: [],
    snippets: [],
    recent: [],
    transforms: [],
  };
}

// Far beyond any real profile; a larger file is damage.
const maxProfileBytes = 64 * 1024 * 1024;

// Set when profile.json cannot be read and could not be set aside either: it
// must not be replaced, so every write is refused until it is moved or repaired.
let profileBlocked = null;

class ProfileUnwritable extends Error {}

// Only a regular file is read, opened without blocking: a pipe or a device
// planted as the profile must not hang the server.
function readRegularFile(file, maxBytes) {
  const descriptor = fs.openSync(file, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
  try {
    const info = fs.fstatSync(descriptor);
    if (!info.isFile()) throw Object.assign(new Error('not a regular file'), { code: 'EFTYPE' });
    if (info.size > maxBytes) throw Object.assign(new Error(`larger than ${maxBytes} bytes`), { code: 'EFBIG' });
    return fs.readFileSync(descriptor, 'utf8');
  } finally {
    fs.closeSync(descriptor);
  }
}

// What makes a parsed profile unusable, or null; lists of later versions that are missing start empty.
function profileProblem(profile) {
  if (!isObject(profile)) return 'not an object';
  if (!Number.isInteger(profile.revision)) return 'no revision';
  if (!isObject(profile.account) || !isObject(profile.settings)) return 'no account or settings';
  for (const key of [...collections, 'recent']) {
    if (profile[key] === undefined) profile[key] = [];
    else if (!Array.isArray(profile[key])) return `"${key}" is not a list`;
  }
  return null;
}

// "20240501T093000Z", from the UTC time, as the preferences store names its copies.
const compactStamp = (date) => `${date.toISOString().slice(0, 19).replace(/[-:]/g, '')}Z`;

// The damaged file is renamed aside, never overwritten; the profile starts afresh.
function setProfileAside(problem) {
  const base = `${profileFile}.corrupt-${compactStamp(new Date())}`;
  let aside = base;
  for (let attempt = 2; fs.existsSync(aside); attempt += 1) aside = `${base}-${attempt}`;
  try {
    fs.renameSync(profileFile, aside);
    console.error(`stand-in: unreadable profile ${profileFile} (${problem}) set aside as ${aside}; starting afresh`);
  } catch (error) {
    profileBlocked = problem;
    console.error(`stand-in: unreadable profile ${profileFile} (${problem}) could not be set aside `
      + `(${error.message}); profile writes are refused`);
  }
}

function readProfile() {
  if (profileFile === '') return state.profile ?? freshProfile();
  profileBlocked = null;
  let profile;
  try {
    profile = JSON.parse(readRegularFile(profileFile, maxProfileBytes));
  } catch (error) {
    if (error.code === 'ENOENT' || error.code === 'ENOTDIR') return freshProfile();
    setProfileAside(error.code === undefined ? 'not JSON' : error.message);
    return freshProfile();
  }
  const problem = profileProblem(profile);
  if (problem === null) return profile;
  setProfileAside(problem);
  return freshProfile();
}

// Written whole, private to the user, through a fresh temporary beside it that
// is flushed and renamed over the file: a crash leaves the old profile or the
// new one, never a part. The temporary is ".<name>.tmp-XXXXXX".
function writeAtomically(file, text) {
  const folder = path.dirname(file);
  let temporary;
  let descriptor;
  for (;;) {
    temporary = temporaryBeside(file);
    try {
      descriptor = fs.openSync(temporary, 'wx', 0o600);
      break;
    } catch (error) {
      if (error.code !== 'EEXIST') throw error;
    }
  }
  try {
    fs.writeFileSync(descriptor, text);
    fs.fsyncSync(descriptor);
    fs.closeSync(descriptor);
    descriptor = undefined;
    fs.renameSync(temporary, file);
  } catch (error) {
    if (descriptor !== undefined) fs.closeSync(descriptor);
    fs.rmSync(temporary, { force: true });
    throw error;
  }
  const folderDescriptor = fs.openSync(folder, 'r');
  try {
    fs.fsyncSync(folderDescriptor);
  } finally {
    fs.closeSync(folderDescriptor);
  }
}

function saveProfile(profile) {
  if (profileFile === '') {
    state.profile = profile;
    return;
  }
  if (profileBlocked !== null) {
    throw new ProfileUnwritable('Your saved profile cannot be read and could not be set aside, so it is left '
      + `untouched (${profileBlocked}). Nothing can be saved until profile.json is repaired or moved away.`);
  }
  fs.mkdirSync(profilesDir, { recursive: true, mode: 0o700 });
  writeAtomically(profileFile, JSON.stringify(profile));
}

// Temporaries of writes a killed server never finished (and of earlier
// versions' "profile.json.<pid>.tmp"); only this server writes this folder.
function sweepProfileLeftovers() {
  if (profilesDir === '') return;
  let names = [];
  try {
    names = fs.readdirSync(profilesDir);
  } catch {
    return;
  }
  for (const name of names) {
    if (/^\.(profile|insights)\.json\.tmp-[A-Za-z0-9]{6}$/.test(name) || /^profile\.json\.\d+\.tmp$/.test(name)) {
      fs.rmSync(path.join(profilesDir, name), { force: true });
    }
  }
}
sweepProfileLeftovers();

const fail = (res, status, code, message) => sendJson(res, status, { error: { code, message } });
const refuse = (code, message) => ({ refusal: { code, message } });
const graphemes = (text) => [...new Intl.Segmenter(undefined, { granularity: 'grapheme' }).segment(text)].length;
const now = () => new Date().toISOString();

// Checks the revision a write was made against; answers whether the write may go on.
function checkRevision(res, profile, revision) {
  if (!Number.isInteger(revision)) {
    fail(res, 422, 'invalid', 'The revision is missing.');
    return false;
  }
  if (state.conflicts > 0) {
    state.conflicts -= 1;
    profile.revision += 1;
    saveProfile(profile);
  }
  if (revision !== profile.revision) {
    sendJson(res, 409, { error: { code: 'conflict', message: 'The profile changed.' }, profile });
    return false;
  }
  return true;
}

function commit(res, profile) {
  profile.revision += 1;
  saveProfile(profile);
  sendJson(res, 200, profile);
}

// The item a write makes of its fields, or a refusal. Words, corrections and
// snippets carry when they were made and changed, their star, imported mark and use count.
// A row of an imported file: ["word"] or ["misheard", "correction"] for the
// dictionary, {"name", "text"} for snippets; the item forms are taken too.
function importFields(kind, row) {
  if (kind === 'snippets') {
    if (!isObject(row)) return undefined;
    return 'name' in row ? { cue: row.name, text: row.text } : row;
  }
  if (Array.isArray(row)) {
    if (row.length === 1) return { term: row[0] };
    if (row.length === 2) return { from: row[0], to: row[1] };
    return undefined;
  }
  return isObject(row) ? row : undefined;
}

function itemFor(collection, fields, profile, existing) {
  const made = fieldsFor(collection, fields, profile, existing);
  if (made.refusal || collection === 'transforms') return made;
  const stamp = now();
  return {
    item: {
      starred: false, imported: false, hits: 0, createdAt: existing?.createdAt ?? stamp,
      ...made.item, updatedAt: stamp,
    },
  };
}

function fieldsFor(collection, fields, profile, existing) {
  const text = (key) => (typeof fields[key] === 'string' ? fields[key].trim() : existing?.[key]);
  const others = profile[collection].filter((item) => item.id !== existing?.id);
  switch (collection) {
    case 'dictionary': {
      const term = text('term');
      if (!term) return refuse('invalid', 'The word is empty.');
      if (graphemes(term) > maxTermLength) return refuse('too_long', 'The word is too long.');
      if (others.some((item) => item.term.toLowerCase() === term.toLowerCase())) {
        return refuse('duplicate', 'The word is in the dictionary already.');
      }
      if (!existing && profile.dictionary.length >= maxDictionary) return refuse('full', 'The dictionary is full.');
      const starred = typeof fields.starred === 'boolean' ? fields.starred : existing?.starred ?? false;
      return { item: { ...existing, id: existing?.id ?? randomUUID(), term, source: existing?.source ?? 'manual', starred } };
    }
    case 'replacements': {
      const from = text('from');
      const to = text('to');
      if (!from || !to) return refuse('invalid', 'Both sides are needed.');
      if (graphemes(from) > maxTermLength || graphemes(to) > maxTermLength) {
        return refuse('too_long', 'The correction is too long.');
      }
      if (others.some((item) => item.from.toLowerCase() === from.toLowerCase())) {
        return refuse('duplicate', 'This word is corrected already.');
      }
      const starred = typeof fields.starred === 'boolean' ? fields.starred : existing?.starred ?? false;
      return { item: { ...existing, id: existing?.id ?? randomUUID(), from, to, source: existing?.source ?? 'manual', starred } };
    }
    case 'snippets': {
      const cue = text('cue');
      const body = typeof fields.text === 'string' ? fields.text : existing?.text;
      if (!cue || !body) return refuse('invalid', 'The cue and the text are needed.');
      const rich = typeof fields.rich === 'string' ? fields.rich : '';
      if (cue.length > maxCueLength || body.length > maxSnippetLength || rich.length > maxSnippetLength) {
        return refuse('too_long', 'The snippet is too long.');
      }
      if (others.some((item) => item.cue.toLowerCase() === cue.toLowerCase())) {
        return refuse('duplicate', 'This cue is in use already.');
      }
      if (!existing && profile.snippets.length >= maxSnippets) return refuse('full', 'You have the maximum of snippets.');
      const item = { ...existing, id: existing?.id ?? randomUUID(), cue, text: body };
      if (fields.rich === null) delete item.rich;
      else if (typeof fields.rich === 'string') item.rich = fields.rich;
      return { item };
    }
    default: {
      const name = text('name');
      const prompt = typeof fields.prompt === 'string' ? fields.prompt : existing?.prompt;
      if (!name || !prompt) return refuse('invalid', 'The name and the prompt are needed.');
      const item = { ...existing, id: existing?.id ?? randomUUID(), name, prompt, updatedAt: now() };
      item.createdAt ??= item.updatedAt;
      if (Array.isArray(fields.samples)) item.samples = fields.samples.filter((sample) => typeof sample === 'string');
      if (typeof fields.shortcut === 'string') item.shortcut = fields.shortcut;
      return { item };
    }
  }
}

const spellingPresets = {
  presets: [
    { preferred: 'إن شاء الله', variant: 'انشالله' },
    { preferred: 'ما شاء الله', variant: 'ماشاءالله' },
  ],
};
const styleTargets = {
  targets: [
    { id: 'mail', name: 'Mail', nameAr: 'البريد', keys: ['app:org.gnome.Evolution', 'site:mail.google.com'], category: 'email' },
    { id: 'chat', name: 'Chat', nameAr: 'الدردشة', keys: ['app:org.gnome.Polari', 'site:web.whatsapp.com'], category: 'personal' },
    { id: 'docs', name: 'Documents', nameAr: 'المستندات', keys: ['app:libreoffice-writer', 'site:docs.google.com'], category: 'work' },
  ],
};

async function handleProfileRequest(req, res, url) {
  const route = url.pathname;
  const method = req.method;
  if (method === 'GET' && route === '/v1/profile') return sendJson(res, 200, readProfile());
  if (method === 'GET' && route === '/v1/account') return sendJson(res, 200, readProfile().account);
  if (method === 'GET' && route === '/v1/spelling-presets') return sendJson(res, 200, spellingPresets);
  if (method === 'GET' && route === '/v1/style-targets') return sendJson(res, 200, styleTargets);

  const undo = /^\/v1\/learning\/([^/]+)\/undo$/.exec(route);
  if (method === 'POST' && undo) {
    const profile = readProfile();
    const id = decodeURIComponent(undo[1]);
    const recent = profile.recent.find((item) => item.id === id);
    if (!recent) return fail(res, 404, 'not_found', 'No such learned item.');
    profile.recent = profile.recent.filter((item) => item.id !== id);
    for (const collection of ['dictionary', 'replacements']) {
      profile[collection] = profile[collection].filter((item) => !recent.itemIds.includes(item.id));
    }
    return commit(res, profile);
  }

  if (method === 'POST' && route === '/v1/profile/import-file') {
    const body = await readBody(req);
    if (!isObject(body) || !['dictionary', 'snippets'].includes(body.kind) || !Array.isArray(body.rows)) {
      return fail(res, 422, 'invalid', 'The import is not readable.');
    }
    const profile = readProfile();
    const counts = { add: 0, duplicates: 0, invalid: 0, overLimit: 0 };
    for (const row of body.rows) {
      const fields = importFields(body.kind, row);
      const collection = body.kind === 'snippets' ? 'snippets' : fields && 'from' in fields ? 'replacements' : 'dictionary';
      const made = fields ? itemFor(collection, fields, profile, undefined) : refuse('invalid', '');
      if (made.refusal) {
        const counter = { duplicate: 'duplicates', full: 'overLimit' }[made.refusal.code] ?? 'invalid';
        counts[counter] += 1;
        continue;
      }
      profile[collection].push({ ...made.item, source: 'import', imported: true });
      counts.add += 1;
    }
    if (body.dryRun !== true && counts.add > 0) {
      profile.revision += 1;
      saveProfile(profile);
    }
    return sendJson(res, 200, { ...(body.dryRun === true ? readProfile() : profile), ...counts });
  }

  if (method === 'PATCH' && route === '/v1/profile/settings') {
    const body = await readBody(req);
    if (!isObject(body) || !isObject(body.settings)) return fail(res, 422, 'invalid', 'The settings are missing.');
    const profile = readProfile();
    if (!checkRevision(res, profile, body.revision)) return undefined;
    const unknown = Object.keys(body.settings).filter((key) => !settingKeys.includes(key));
    if (unknown.length > 0) return fail(res, 422, 'invalid', `Unknown settings: ${unknown.join(', ')}.`);
    // A polish patch names only the options it changes; the others stay.
    const { polish, ...others } = body.settings;
    Object.assign(profile.settings, others);
    if (polish !== undefined) {
      profile.settings.polish = isObject(polish) && isObject(profile.settings.polish)
        ? { ...profile.settings.polish, ...polish }
        : polish;
    }
    return commit(res, profile);
  }

  const item = /^\/v1\/profile\/([a-z]+)(?:\/([^/]+))?$/.exec(route);
  if (!item || !collections.includes(item[1])) return fail(res, 404, 'not_found', 'No such endpoint.');
  const collection = item[1];
  const id = item[2] === undefined ? undefined : decodeURIComponent(item[2]);
  const profile = readProfile();
  if (method === 'DELETE' && id !== undefined) {
    if (!checkRevision(res, profile, Number(url.searchParams.get('revision') ?? Number.NaN))) return undefined;
    if (!profile[collection].some((entry) => entry.id === id)) return fail(res, 404, 'not_found', 'No such item.');
    profile[collection] = profile[collection].filter((entry) => entry.id !== id);
    return commit(res, profile);
  }
  if ((method === 'POST' && id === undefined) || (method === 'PATCH' && id !== undefined)) {
    const fields = await readBody(req);
    if (!isObject(fields)) return fail(res, 422, 'invalid', 'The item is not an object.');
    if (!checkRevision(res, profile, fields.revision)) return undefined;
    const existing = id === undefined ? undefined : profile[collection].find((entry) => entry.id === id);
    if (id !== undefined && !existing) return fail(res, 404, 'not_found', 'No such item.');
    const made = itemFor(collection, fields, profile, existing);
    if (made.refusal) return fail(res, 422, made.refusal.code, made.refusal.message);
    profile[collection] = existing
      ? profile[collection].map((entry) => (entry.id === id ? made.item : entry))
      : [...profile[collection], made.item];
    return commit(res, profile);
  }
  return fail(res, 405, 'method_not_allowed', 'Method not allowed.');
}

async function handleTestHook(req, res, path) {
  if (req.method === 'GET' && path === '/test/received') {
    const connections = state.connections.map(({ headers, frames, framesDropped }) => ({
      headers,
      frames: frames.flatMap((frame) =>
        frame.audio === undefined ? [frame] : Array.from({ length: frame.count }, () => ({ audio: frame.audio }))),
      framesDropped,
    }));
    return sendJson(res, 200, { upgrades: state.upgrades, open: sockets.size, recording: state.recording, connections });
  }
  if (req.method === 'GET' && path === '/test/history') return historyTestHook('GET', {}, sendJson, res);
  if (req.method === 'GET' && path === '/test/sign-ins') return sendJson(res, 200, { requests: signIns.requests });
  if (req.method === 'GET' && path === '/test/dictations') {
    const dictations = state.dictations.map(({ chunks, ...rest }) => rest);
    return sendJson(res, 200, { dictations });
  }
  if (req.method === 'GET' && path === '/test/audio') {
    // The 16 kHz mono 16-bit audio one recorded dictation sent, as it arrived.
    const id = new URL(req.url, 'http://127.0.0.1').searchParams.get('id');
    const kept = state.dictations.find((d) => d.id === id);
    if (kept === undefined) return sendJson(res, 404, { error: { code: 'not_found' } });
    const bytes = Buffer.concat(kept.chunks);
    res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': bytes.length });
    return res.end(bytes);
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
    case '/test/profile': {
      // Another device's write: the given settings go in and the revision moves on.
      if (!isObject(body.settings ?? {})) return sendJson(res, 400, { error: { code: 'bad_settings' } });
      const profile = readProfile();
      Object.assign(profile.settings, body.settings ?? {});
      profile.revision += 1;
      saveProfile(profile);
      return sendJson(res, 200, profile);
    }
    case '/test/record': {
      // Keeps the records of the newest n connections (20 unless given; 0 stops and forgets them).
      const keep = body.connections ?? 20;
      if (!Number.isInteger(keep) || keep < 0 || keep > maxRecordedConnections) {
        return sendJson(res, 400, { error: { code: 'bad_connections' } });
      }
      state.recording = keep;
      if (keep === 0) {
        state.recordingRound += 1;
        state.dictations = [];
      }
      state.connections.splice(0, Math.max(0, state.connections.length - keep));
      return sendJson(res, 200, { recording: state.recording });
    }
    case '/test/conflicts':
      if (!Number.isInteger(body.times) || body.times < 0) return sendJson(res, 400, { error: { code: 'bad_times' } });
      state.conflicts = body.times;
      return sendJson(res, 200, { conflicts: state.conflicts });
    case '/test/history':
      return historyTestHook('POST', body, sendJson, res);
    case '/test/reset':
      state.conflicts = 0;
      accountService.reset();
      rewriteService.reset();
      insightsService.reset();
      resetHistory();
      state.answers = [];
      state.refusals = [];
      state.upgrades = 0;
      state.recording = 0;
      state.recordingRound += 1;
      state.connections = [];
      state.dictations = [];
      return sendJson(res, 200, {});
    default:
      return sendJson(res, 404, { error: { code: 'not_found' } });
  }
}

// History: the account's copies of its dictations, with paging, audio,
// corrections, deletion and flagging. Rows live in memory; tests seed and
// inspect them through "/test/history".
const history = {
  rows: new Map(), // id → row, as the service answers it
  audio: new Map(), // id → Buffer (M4A)
  reports: [],
  cloudStorageOff: false,
};
const safeId = /^[A-Za-z0-9-]{1,64}$/;

const newestFirst = (a, b) =>
  a.createdAt === b.createdAt ? (a.id < b.id ? 1 : a.id > b.id ? -1 : 0) : a.createdAt < b.createdAt ? 1 : -1;

function readRaw(req) {
  return new Promise((resolve) => {
    const chunks = [];
    req.on('data', (chunk) => chunks.push(chunk));
    req.on('end', () => resolve(Buffer.concat(chunks)));
  });
}

function list(url, sendJson, res) {
  const device = url.searchParams.get('device') ?? '';
  const limit = Number.parseInt(url.searchParams.get('limit') ?? '', 10);
  if (!/^[A-Za-z0-9-]{8,64}$/.test(device) || !Number.isInteger(limit) || limit < 1 || limit > 500) {
    return sendJson(res, 400, { error: { code: 'bad_request' } });
  }
  const offset = Number.parseInt(url.searchParams.get('cursor') ?? '0', 10) || 0;
  const sorted = [...history.rows.values()].sort(newestFirst);
  const page = sorted.slice(offset, offset + limit);
  const body = { rows: page };
  if (offset + limit < sorted.length) body.next = String(offset + limit);
  return sendJson(res, 200, body);
}

// Answers a request under "/v1/history"; false when the path is not one of them.
async function handleHistory(req, res, url, sendJson) {
  const path = url.pathname;
  if (path === '/v1/history') {
    if (req.method === 'GET') return list(url, sendJson, res), true;
    if (req.method === 'DELETE') {
      history.rows.clear();
      history.audio.clear();
      res.writeHead(204).end();
      return true;
    }
    sendJson(res, 405, { error: { code: 'method_not_allowed' } });
    return true;
  }
  const match = /^\/v1\/history\/([^/]+)(\/audio|\/report)?$/.exec(path);
  if (match === null) return false;
  const [, id, tail] = match;
  if (!safeId.test(id)) return sendJson(res, 400, { error: { code: 'bad_id' } }), true;
  const row = history.rows.get(id);
  const refuseOff = () => sendJson(res, 409, { error: { code: 'cloud_storage_off' } });
  if (tail === '/audio' && req.method === 'PUT') {
    const bytes = await readRaw(req);
    if (history.cloudStorageOff) return refuseOff(), true;
    if (row === undefined) return sendJson(res, 404, { error: { code: 'not_found' } }), true;
    if (req.headers['content-type'] !== 'audio/mp4' || bytes.length === 0) {
      return sendJson(res, 415, { error: { code: 'unsupported_media' } }), true;
    }
    history.audio.set(id, bytes);
    row.audioKey = `audio/${id}.m4a`;
    res.writeHead(204).end();
    return true;
  }
  if (tail === '/audio' && req.method === 'GET') {
    const bytes = history.audio.get(id);
    if (bytes === undefined) return sendJson(res, 404, { error: { code: 'not_found' } }), true;
    res.writeHead(200, { 'Content-Type': 'audio/mp4', 'Content-Length': bytes.length });
    res.end(bytes);
    return true;
  }
  if (tail === '/report' && req.method === 'POST') {
    await readRaw(req);
    if (row === undefined) return sendJson(res, 404, { error: { code: 'not_found' } }), true;
    history.reports.push(id);
    res.writeHead(204).end();
    return true;
  }
  if (tail === undefined && req.method === 'PATCH') {
    let patch;
    try {
      patch = JSON.parse((await readRaw(req)).toString('utf8'));
    } catch {
      return sendJson(res, 400, { error: { code: 'bad_json' } }), true;
    }
    if (history.cloudStorageOff) return refuseOff(), true;
    if (row === undefined) return sendJson(res, 404, { error: { code: 'not_found' } }), true;
    for (const key of ['raw', 'cleaned', 'final']) if (typeof patch[key] === 'string') row[key] = patch[key];
    if (patch.transformId === null) delete row.transformId;
    else if (typeof patch.transformId === 'string') row.transformId = patch.transformId;
    return sendJson(res, 200, {}), true;
  }
  if (tail === undefined && req.method === 'DELETE') {
    if (row === undefined) return sendJson(res, 404, { error: { code: 'not_found' } }), true;
    history.rows.delete(id);
    history.audio.delete(id);
    res.writeHead(204).end();
    return true;
  }
  sendJson(res, 405, { error: { code: 'method_not_allowed' } });
  return true;
}

// "/test/history": POST {rows: [...], cloudStorageOff: bool} seeds rows (and
// the cloud-storage switch); GET shows the rows, the audio sizes and the reports.
function historyTestHook(method, body, sendJson, res) {
  if (method === 'GET') {
    const sizes = Object.fromEntries([...history.audio.entries()].map(([id, bytes]) => [id, bytes.length]));
    return sendJson(res, 200, { rows: [...history.rows.values()].sort(newestFirst), audio: sizes, reports: history.reports });
  }
  const seeded = Array.isArray(body.rows) ? body.rows : [];
  if (!seeded.every((row) => row !== null && typeof row === 'object' && typeof row.id === 'string' && safeId.test(row.id))) {
    return sendJson(res, 400, { error: { code: 'bad_row' } });
  }
  for (const row of seeded) history.rows.set(row.id, { createdAt: new Date().toISOString(), raw: '', cleaned: '', final: '', ...row });
  if (typeof body.cloudStorageOff === 'boolean') history.cloudStorageOff = body.cloudStorageOff;
  return sendJson(res, 200, { rows: history.rows.size });
}

function resetHistory() {
  history.rows.clear();
  history.audio.clear();
  history.reports.length = 0;
  history.cloudStorageOff = false;
}

const accountService = createAccountService({ sendJson, readBody });
const rewriteService = createRewriteService({ sendJson, readBody, readProfile });
// The insights' counts beside the profile; in memory only when the profile is.
const insightsFile = profilesDir === '' ? '' : path.join(profilesDir, 'insights.json');
// Written after the answer that changed them, never before it: a dictation's
// result does not wait for the file.
const insightsWriter = insightsFile === '' ? undefined : createFileWriter(insightsFile, (error) => {
  console.error(`stand-in: the insights could not be kept (${error.message})`);
});
const insightsStore = insightsFile === '' ? undefined : {
  load() {
    try {
      return JSON.parse(readRegularFile(insightsFile, maxProfileBytes));
    } catch {
      return undefined;
    }
  },
  save: (counts) => insightsWriter.save(JSON.stringify(counts)),
};
const insightsService = createInsightsService({ sendJson, readBody, readProfile, saveProfile, store: insightsStore });

async function handleRequest(req, res, path) {
  if (await accountService.handle(req, res, path)) return;
  if (await rewriteService.handle(req, res, path)) return;
  if (await insightsService.handle(req, res, path)) return;
  if (path.startsWith('/test/')) return handleTestHook(req, res, path);
  if (path.startsWith('/v1/history') && (await handleHistory(req, res, new URL(req.url, 'http://127.0.0.1'), sendJson))) {
    return;
  }
  if (path.startsWith('/v1/')) {
    return handleProfileRequest(req, res, new URL(req.url, 'http://127.0.0.1')).catch((error) => {
      if (!(error instanceof ProfileUnwritable)) throw error;
      return fail(res, 500, 'profile_unreadable', error.message);
    });
  }
  return sendJson(res, 404, { error: { code: 'not_found', message: 'No such endpoint.' } });
}

// A sign-in provider for tests of the application's browser sign-in. The
// token endpoint takes any authorisation code with a verifier and issues the
// service's own token as the access token, so that the signed-in application
// is let in, with a refresh token and an ID token naming DICTATION_SIGN_IN_EMAIL;
// a refresh with an issued refresh token renews the access token, any other
// is "invalid_grant". The form of every token request is kept for
// "GET /test/sign-ins".
const signIns = { requests: [], refreshTokens: new Set() };

function readForm(req) {
  return new Promise((resolve) => {
    const chunks = [];
    req.on('data', (chunk) => chunks.push(chunk));
    req.on('end', () => resolve(Object.fromEntries(new URLSearchParams(Buffer.concat(chunks).toString('utf8')))));
  });
}

const base64url = (text) => Buffer.from(text, 'utf8').toString('base64url');

async function signInProvider(req, res, path) {
  if (req.method === 'GET' && path === '/.well-known/openid-configuration') {
    return sendJson(res, 200, { issuer: 'http://127.0.0.1', token_endpoint: '/oauth/token' });
  }
  if (req.method !== 'POST' || path !== '/oauth/token') return false;
  const form = await readForm(req);
  signIns.requests.push(form);
  const issued = (refreshToken) => ({
    access_token: token,
    token_type: 'Bearer',
    expires_in: 3600,
    refresh_token: refreshToken,
    id_token: `${base64url('{"alg":"none"}')}.${base64url(JSON.stringify({ email: signInEmail }))}.${base64url('stand-in')}`,
  });
  if (form.grant_type === 'authorization_code' && form.code && form.code_verifier) {
    const refreshToken = `refresh-${randomBytes(16).toString('hex')}`;
    signIns.refreshTokens.add(refreshToken);
    return sendJson(res, 200, issued(refreshToken));
  }
  if (form.grant_type === 'refresh_token' && signIns.refreshTokens.has(form.refresh_token)) {
    return sendJson(res, 200, issued(form.refresh_token));
  }
  return sendJson(res, 400, { error: 'invalid_grant' });
}

const server = http.createServer((req, res) => {
  const path = pathOf(req);
  if (path === '/health') return sendJson(res, 200, { status: 'ok' });
  if (signInEmail !== '' && (path === '/oauth/token' || path === '/.well-known/openid-configuration')) {
    signInProvider(req, res, path)
      .then((answered) => {
        if (answered === false) sendJson(res, 404, { error: { code: 'not_found', message: 'No such endpoint.' } });
      })
      .catch(() => sendJson(res, 500, { error: 'server_error' }));
    return undefined;
  }
  if (!authorized(req)) return sendJson(res, 401, refusalBodies[401]);
  handleRequest(req, res, path).catch(() => sendJson(res, 500, { error: { code: 'internal' } }));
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
      fs.writeFileSync(pidFile, `${process.pid}\n`, { mode: 0o600 });
      fs.chmodSync(pidFile, 0o600);
    } catch (error) {
      console.error(`stand-in: cannot write the PID file: ${error.message}`);
    }
  }
  console.log(`stand-in: listening on 127.0.0.1:${server.address().port}`);
});

function shutDown() {
  for (const ws of sockets) ws.terminate();
  // A write of the insights still under way is finished first: nothing counted is lost.
  const exit = () => (insightsWriter?.settled() ?? Promise.resolve()).then(() => process.exit(0));
  server.close(exit);
  setTimeout(exit, 1000).unref();
}
process.on('SIGTERM', shutDown);
process.on('SIGINT', shutDown);
