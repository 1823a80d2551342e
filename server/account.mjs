// The account endpoints of the stand-in service: the account itself, its
// deletion, the data export, support messages and the local-profile import.
// Tests shape the answers through POST /test/account and read what arrived
// with GET /test/account.

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);
const errorBody = (code, message) => ({ error: { code, message } });
const countOf = (profile, key) => (Array.isArray(profile[key]) ? profile[key].length : 0);
const supportKinds = new Set(['support', 'feedback']);
const maxSupportUnits = 4000; // UTF-16 units, which is what a JS string's length counts

export function createAccountService({ sendJson, readBody }) {
  const fresh = () => ({
    account: { userId: 'local-user', email: 'user@example.com', name: 'Local User' },
    deleteFailures: [], // answers for the next account deletions, then success
    deleted: 0,
    exportStatus: { status: 'none' },
    exportLimited: false,
    exportRequests: 0,
    support: [],
    imports: [],
  });
  let state = fresh();

  async function hook(req, res) {
    if (req.method === 'GET') {
      const { deleted, exportRequests, support, imports } = state;
      return sendJson(res, 200, { deleted, exportRequests, support, imports });
    }
    const body = await readBody(req);
    if (!isObject(body)) return sendJson(res, 400, errorBody('bad_json', 'Not a JSON object.'));
    if (body.deleteFailures !== undefined) {
      if (!Array.isArray(body.deleteFailures) || !body.deleteFailures.every((f) => isObject(f) && Number.isInteger(f.status))) {
        return sendJson(res, 400, errorBody('bad_failures', 'Each failure needs an integer status.'));
      }
      state.deleteFailures.push(...body.deleteFailures);
    }
    if (isObject(body.account)) state.account = body.account;
    if (isObject(body.export)) state.exportStatus = body.export;
    if (typeof body.exportLimited === 'boolean') state.exportLimited = body.exportLimited;
    return sendJson(res, 200, {});
  }

  async function support(req, res) {
    const body = await readBody(req);
    const message = isObject(body) && typeof body.message === 'string' ? body.message.trim() : '';
    if (!supportKinds.has(body?.kind) || message.length === 0 || message.length > maxSupportUnits) {
      return sendJson(res, 422, errorBody('invalid', 'The message is empty or too long.'));
    }
    state.support.push(body);
    return sendJson(res, 200, {});
  }

  async function importLocal(req, res) {
    const body = await readBody(req);
    if (!isObject(body) || !isObject(body.profile)) {
      return sendJson(res, 422, errorBody('invalid', 'The profile is not an object.'));
    }
    state.imports.push(body.profile);
    const added = {
      dictionary: countOf(body.profile, 'dictionary'),
      replacements: countOf(body.profile, 'replacements'),
      snippets: countOf(body.profile, 'snippets'),
    };
    return sendJson(res, 200, { added, skipped: { dictionary: 0, replacements: 0, snippets: 0 } });
  }

  function deleteAccount(res) {
    const failure = state.deleteFailures.shift();
    if (failure !== undefined) {
      return sendJson(res, failure.status, errorBody(failure.code ?? 'internal', failure.message ?? ''));
    }
    state.deleted += 1;
    return sendJson(res, 200, { deleted: true });
  }

  function requestExport(res) {
    state.exportRequests += 1;
    if (state.exportLimited) return sendJson(res, 429, errorBody('rate_limited', 'Too many exports.'));
    if (state.exportStatus.status === 'building') {
      return sendJson(res, 409, errorBody('export_in_progress', 'An export is being built.'));
    }
    state.exportStatus = { status: 'building' };
    return sendJson(res, 202, {});
  }

  // Answers the request when it is one of these endpoints; false otherwise.
  async function handle(req, res, path) {
    const route = `${req.method} ${path}`;
    switch (route) {
      case 'GET /test/account':
      case 'POST /test/account':
        await hook(req, res);
        return true;
      case 'GET /v1/account':
        sendJson(res, 200, state.account);
        return true;
      case 'DELETE /v1/account':
        deleteAccount(res);
        return true;
      case 'GET /v1/export':
        sendJson(res, 200, state.exportStatus);
        return true;
      case 'POST /v1/export':
        requestExport(res);
        return true;
      case 'POST /v1/support':
        await support(req, res);
        return true;
      case 'POST /v1/profile/import':
        await importLocal(req, res);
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
