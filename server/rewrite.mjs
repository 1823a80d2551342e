// The rewrite endpoint of the stand-in service, POST /v1/rewrite: built-in and
// custom transforms (a body with "transform") and command-mode rewrites (with
// "instruction" or "style"), answered deterministically. Tests queue answers
// with POST /test/rewrite and read the requests received with GET /test/rewrite.

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);
const errorBody = (code, message) => ({ error: { code, message } });
const builtins = new Set(['polish', 'prompt_engineer', 'fusha', 'english', 'professional']);
const maxWords = 3000;
const customPrefix = 'custom:';

// Words as the application counts them: runs of non-space holding a letter, mark or digit.
const wordCount = (text) => text.split(/\s+/u).filter((piece) => /[\p{L}\p{M}\p{Nd}]/u.test(piece)).length;

// Polish: trimmed, the first letter raised, a full stop at the end.
function polished(text) {
  const trimmed = text.trim();
  if (trimmed === '') return trimmed;
  const raised = trimmed[0].toUpperCase() + trimmed.slice(1);
  return /[.!?؟]$/u.test(raised) ? raised : `${raised}.`;
}

export function createRewriteService({ sendJson, readBody, readProfile }) {
  const fresh = () => ({
    answers: [], // {text} or {status, error: {code, message}} for the next requests
    received: [],
  });
  let state = fresh();

  // The text a transform gives, or a refusal as [status, code, message].
  function transformed(transform, text) {
    if (transform === 'polish') return { text: polished(text) };
    if (builtins.has(transform)) return { text: `${transform}: ${text.trim()}` };
    if (transform.startsWith(customPrefix) && transform.length > customPrefix.length) {
      const id = transform.slice(customPrefix.length);
      const custom = (readProfile().transforms ?? []).find((item) => item.id === id);
      if (custom === undefined) return { refusal: [404, 'not_found', 'No such transform.'] };
      return { text: `${custom.name}: ${text.trim()}` };
    }
    return { refusal: [422, 'invalid', 'Unknown transform.'] };
  }

  async function rewrite(req, res) {
    const body = await readBody(req);
    if (!isObject(body) || typeof body.id !== 'string' || typeof body.text !== 'string') {
      return sendJson(res, 422, errorBody('invalid', 'The rewrite needs an id and a text.'));
    }
    state.received.push(body);
    const queued = state.answers.shift();
    const command = typeof body.transform !== 'string';
    if (queued !== undefined) {
      if (isObject(queued.error)) {
        return sendJson(res, queued.status ?? 422, errorBody(queued.error.code ?? 'internal', queued.error.message ?? ''));
      }
      return sendJson(res, 200, command ? { text: queued.text, guard: { ok: true, missing: [] } } : { text: queued.text });
    }
    if (wordCount(body.text) > maxWords) return sendJson(res, 422, errorBody('too_long', 'The text is too long.'));
    if (!command) {
      const made = transformed(body.transform, body.text);
      if (made.refusal) return sendJson(res, made.refusal[0], errorBody(made.refusal[1], made.refusal[2]));
      return sendJson(res, 200, { text: made.text });
    }
    const instruction = typeof body.instruction === 'string' ? body.instruction.trim() : '';
    const text = instruction === '' ? polished(body.text) : `${body.text.trim()} (${instruction})`;
    return sendJson(res, 200, { text, guard: { ok: true, missing: [] } });
  }

  async function hook(req, res) {
    if (req.method === 'GET') return sendJson(res, 200, { received: state.received });
    const body = await readBody(req);
    const answers = isObject(body) && Array.isArray(body.answers) ? body.answers : undefined;
    const readable = (answer) => isObject(answer) && (typeof answer.text === 'string' || isObject(answer.error));
    if (answers === undefined || !answers.every(readable)) {
      return sendJson(res, 400, errorBody('bad_answer', 'Each answer needs a text or an error.'));
    }
    state.answers.push(...answers);
    return sendJson(res, 200, { queued: state.answers.length });
  }

  // Answers the request when it is one of these endpoints; false otherwise.
  async function handle(req, res, path) {
    switch (`${req.method} ${path}`) {
      case 'POST /v1/rewrite':
        await rewrite(req, res);
        return true;
      case 'GET /test/rewrite':
      case 'POST /test/rewrite':
        await hook(req, res);
        return true;
      default:
        return false;
    }
  }

  return {
    handle,
    reset: () => {
      state = fresh();
    },
  };
}
