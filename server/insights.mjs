// The insights endpoints of the stand-in service: the insights record, the
// claim of a milestone, the voice profile and the corrections learned after a
// dictation. The figures are those of the dictations this stand-in answered
// (their words per local day and per kind of application; onboarding practice
// never counts, as it never reaches the application's own figures), on top of
// figures a test may set through POST /test/insights; GET /test/insights shows
// the claims and the counts. What was counted is kept through `store` (a file
// beside the profile), so that a restart finds the same figures.

import { randomUUID } from 'node:crypto';
import { appKinds, createAppKinds } from './appkinds.mjs';

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);
const isCount = (value) => Number.isInteger(value) && value >= 0;
const errorBody = (code, message) => ({ error: { code, message } });
const milestoneKinds = new Set(['words', 'streak', 'topUser']);
// The word counts at which a milestone is reached unless a test names others.
const wordMilestones = [1000, 5000, 10000, 25000, 50000, 100000, 250000, 500000, 1000000];
const dayMs = 24 * 60 * 60 * 1000;
const heatmapDays = 53 * 7;

const pad = (value, width) => String(value).padStart(width, '0');
// The day string of a moment in this machine's time zone, as the application's user sees it.
const dayOf = (moment) => `${pad(moment.getFullYear(), 4)}-${pad(moment.getMonth() + 1, 2)}-${pad(moment.getDate(), 2)}`;
// Counted as the application counts a dictation's words: pieces between white
// space, without the directional controls, that hold a letter, a mark or a digit.
const directionalControls = /[\u061C\u200E\u200F\u202A-\u202E\u2066-\u2069]/gu;
const wordsIn = (text) => (typeof text === 'string'
  ? text.replace(directionalControls, '').split(/\s+/u).filter((piece) => /[\p{L}\p{M}\p{Nd}]/u.test(piece)).length
  : 0);

// store: { load() → the kept counts or undefined, save(counts) }, whose save returns at once and
// says itself when a write fails; none keeps them in memory only.
export function createInsightsService({ sendJson, readBody, readProfile, saveProfile, store, kindOf = createAppKinds() }) {
  const fresh = () => ({
    days: new Map(), // day string → words dictated that day
    dictations: new Map(), // kind → dictations
    kindWords: new Map(), // kind → words
    base: { lifetimeWords: 0, monthWords: 0, streak: 0, longest: 0, wordsCorrected: 0, dictionaryFixes: 0 },
    // Milestones a test set; none: the word counts above.
    milestones: null,
    claimed: [], // "kind:value" of every granted claim, in order
    claims: [], // every claim asked for: "kind:value"
    claimedAt: [], // when each was asked for, in ms since 1970
    voiceRequests: 0,
    fetches: 0, // insights records asked for
    corrections: 0,
  });
  // What is kept across restarts: the counted dictations, the corrections learned and the milestones granted.
  const kept = () => ({
    days: Object.fromEntries(state.days),
    dictations: Object.fromEntries(state.dictations),
    kindWords: Object.fromEntries(state.kindWords),
    corrections: state.corrections,
    claimed: state.claimed,
  });
  const counts = (value) => new Map(Object.entries(isObject(value) ? value : {}).filter(([, count]) => isCount(count)));
  function restored() {
    const restoring = fresh();
    const saved = store?.load();
    if (!isObject(saved)) return restoring;
    restoring.days = new Map([...counts(saved.days)].filter(([day]) => /^\d{4}-\d{2}-\d{2}$/u.test(day)));
    restoring.dictations = new Map([...counts(saved.dictations)].filter(([kind]) => appKinds.includes(kind)));
    restoring.kindWords = new Map([...counts(saved.kindWords)].filter(([kind]) => appKinds.includes(kind)));
    if (isCount(saved.corrections)) restoring.corrections = saved.corrections;
    if (Array.isArray(saved.claimed)) restoring.claimed = saved.claimed.filter((claim) => typeof claim === 'string');
    return restoring;
  }
  const keep = () => store?.save(kept());
  let state = restored();

  const counted = () => [...state.days.values()].reduce((sum, words) => sum + words, 0);
  const lifetime = () => state.base.lifetimeWords + counted();

  function streakOf(today) {
    let current = 0;
    let day = new Date(today);
    // Today without words yet does not break yesterday's streak.
    if (!(state.days.get(dayOf(day)) > 0)) day = new Date(day.getTime() - dayMs);
    while (state.days.get(dayOf(day)) > 0) {
      current += 1;
      day = new Date(day.getTime() - dayMs);
    }
    return current;
  }

  function reachedMilestone(record) {
    const offered = state.milestones ?? wordMilestones.map((value) => ({ kind: 'words', value }));
    const reached = offered.filter((milestone) => {
      if (state.claimed.includes(`${milestone.kind}:${milestone.value}`)) return false;
      if (milestone.kind === 'words') return record.lifetimeWords >= milestone.value;
      if (milestone.kind === 'streak') return record.streak.current >= milestone.value;
      return true;
    });
    // The highest word count reached stands for the lower ones.
    return reached.length === 0 ? undefined : reached[reached.length - 1];
  }

  function record() {
    const now = new Date();
    const today = dayOf(now);
    const month = today.slice(0, 7);
    let monthWords = state.base.monthWords;
    let last30 = 0;
    const heatmap = [];
    for (const [day, words] of state.days) {
      if (day.startsWith(month)) monthWords += words;
      if (now.getTime() - new Date(`${day}T12:00:00`).getTime() <= 30 * dayMs) last30 += words;
    }
    for (let back = heatmapDays - 1; back >= 0; back -= 1) {
      const day = dayOf(new Date(now.getTime() - back * dayMs));
      if (state.days.has(day)) heatmap.push({ day, words: state.days.get(day) });
    }
    const current = Math.max(state.base.streak, streakOf(now));
    const body = {
      lifetimeWords: lifetime(),
      desktopWords: lifetime(),
      monthWords,
      fixes: [
        { id: 'wordsCorrected', count: state.base.wordsCorrected + state.corrections },
        { id: 'dictionaryFixes', count: state.base.dictionaryFixes },
      ],
      kinds: appKinds.map((kind) => ({
        kind, dictations: state.dictations.get(kind) ?? 0, words: state.kindWords.get(kind) ?? 0,
      })),
      streak: { current, longest: Math.max(state.base.longest, current) },
      heatmap,
      last30Words: last30,
    };
    const milestone = reachedMilestone(body);
    if (milestone !== undefined) body.milestone = milestone;
    return body;
  }

  // A dictation the stand-in answered: its words count for today and for its kind of application.
  function noteResult(text, context, purpose) {
    if (purpose === 'practice') return;
    const words = wordsIn(text);
    const today = dayOf(new Date());
    state.days.set(today, (state.days.get(today) ?? 0) + words);
    const kind = kindOf(context);
    state.dictations.set(kind, (state.dictations.get(kind) ?? 0) + 1);
    state.kindWords.set(kind, (state.kindWords.get(kind) ?? 0) + words);
    keep();
  }

  async function claim(req, res) {
    const body = await readBody(req);
    if (!isObject(body) || !milestoneKinds.has(body.kind) || !isCount(body.value)) {
      return sendJson(res, 422, errorBody('invalid', 'Not a milestone.'));
    }
    const key = `${body.kind}:${body.value}`;
    state.claims.push(key);
    state.claimedAt.push(Date.now());
    // Granted once: a second claim of the same milestone is refused.
    const claimed = !state.claimed.includes(key);
    if (claimed) {
      state.claimed.push(key);
      keep();
    }
    return sendJson(res, 200, { claimed });
  }

  async function voiceProfile(req, res) {
    const body = await readBody(req);
    state.voiceRequests += 1;
    if (!isObject(body) || !Array.isArray(body.samples)) return sendJson(res, 422, errorBody('invalid', 'No samples.'));
    if (body.samples.length === 0) return sendJson(res, 422, errorBody('no_samples', 'No samples to read.'));
    const arabic = body.language === 'ar';
    const top = Array.isArray(body.topWords) && typeof body.topWords[0] === 'string' ? body.topWords[0] : '';
    const corrected = Array.isArray(body.topCorrected) && typeof body.topCorrected[0] === 'string' ? body.topCorrected[0] : '—';
    return sendJson(res, 200, {
      archetype: arabic ? 'الشخص اللي بيخلّص كل حاجة بصوته' : 'The one who gets it all done by voice',
      catchphrase: top === '' ? '—' : `“${top}”`,
      mostCorrectedWord: corrected,
      mostActiveTime: typeof body.peakHour === 'number' ? `${body.peakHour}:00` : '—',
    });
  }

  async function corrections(req, res) {
    const body = await readBody(req);
    if (!isObject(body) || !Array.isArray(body.pairs)) return sendJson(res, 422, errorBody('invalid', 'No pairs.'));
    const pairs = body.pairs.filter((pair) => isObject(pair) && typeof pair.from === 'string' && typeof pair.to === 'string'
      && pair.from.trim() !== '' && pair.to.trim() !== '' && pair.from !== pair.to);
    const profile = readProfile();
    const learned = [];
    for (const pair of pairs) {
      const from = pair.from.trim();
      const to = pair.to.trim();
      if (profile.replacements.some((item) => item.from.toLowerCase() === from.toLowerCase())) continue;
      const stamp = new Date().toISOString();
      const item = {
        id: randomUUID(), from, to, source: 'learned', starred: false, imported: false, hits: 0,
        createdAt: stamp, updatedAt: stamp,
      };
      profile.replacements.push(item);
      const recent = { id: randomUUID(), kind: 'replacement', from, to, itemIds: [item.id], learnedAt: stamp };
      profile.recent = [recent, ...profile.recent].slice(0, 20);
      learned.push(recent);
    }
    state.corrections += learned.length;
    if (learned.length > 0) keep();
    if (learned.length > 0) {
      profile.revision += 1;
      saveProfile(profile);
    }
    return sendJson(res, 200, { learned });
  }

  async function hook(req, res) {
    if (req.method === 'GET') {
      return sendJson(res, 200, {
        claims: state.claims,
        claimedAt: state.claimedAt,
        claimed: state.claimed,
        counted: counted(),
        voiceRequests: state.voiceRequests,
        fetches: state.fetches,
        record: record(),
      });
    }
    const body = await readBody(req);
    if (!isObject(body)) return sendJson(res, 400, errorBody('bad_json', 'Not a JSON object.'));
    for (const key of Object.keys(state.base)) {
      if (body[key] === undefined) continue;
      if (!isCount(body[key])) return sendJson(res, 400, errorBody('bad_count', `${key} must be a count.`));
      state.base[key] = body[key];
    }
    if (body.milestones !== undefined) {
      const valid = Array.isArray(body.milestones)
        && body.milestones.every((m) => isObject(m) && milestoneKinds.has(m.kind) && isCount(m.value));
      if (!valid) return sendJson(res, 400, errorBody('bad_milestones', 'Each milestone needs a kind and a value.'));
      state.milestones = body.milestones.map(({ kind, value }) => ({ kind, value }));
    }
    return sendJson(res, 200, record());
  }

  async function handle(req, res, path) {
    switch (`${req.method} ${path}`) {
      case 'GET /test/insights':
      case 'POST /test/insights':
        await hook(req, res);
        return true;
      case 'GET /v1/insights':
        state.fetches += 1;
        sendJson(res, 200, record());
        return true;
      case 'POST /v1/insights/milestone':
        await claim(req, res);
        return true;
      case 'POST /v1/insights/voice-profile':
        await voiceProfile(req, res);
        return true;
      case 'POST /v1/learning/corrections':
        await corrections(req, res);
        return true;
      default:
        return false;
    }
  }

  return {
    handle,
    noteResult,
    reset: () => {
      state = fresh();
      keep();
    },
  };
}
