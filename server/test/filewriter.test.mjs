import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { setImmediate as nextTurn } from 'node:timers/promises';
import { createFileWriter } from '../filewriter.mjs';

function folder() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'file-writer-'));
}

test('saves made while earlier ones are written end with the last one in the file, private, with no temporaries', async () => {
  const root = folder();
  try {
    const file = path.join(root, 'kept', 'counts.json');
    const failures = [];
    const writer = createFileWriter(file, (error) => failures.push(error));
    for (let round = 1; round <= 40; round += 1) {
      writer.save(JSON.stringify({ round }));
      // Some saves land while a write is under way, some while one waits for it.
      if (round % 3 === 0) await nextTurn();
    }
    await writer.settled();
    assert.deepEqual(failures, []);
    assert.deepEqual(JSON.parse(fs.readFileSync(file, 'utf8')), { round: 40 });
    assert.equal(fs.statSync(file).mode & 0o777, 0o600);
    assert.deepEqual(fs.readdirSync(path.dirname(file)), ['counts.json']);
  } finally {
    fs.rmSync(root, { recursive: true, force: true });
  }
});

test('a write that fails is reported, and the next save writes the state of then', async () => {
  const root = folder();
  try {
    const blocked = path.join(root, 'profiles');
    fs.writeFileSync(blocked, 'a file where the folder should be');
    const failures = [];
    const writer = createFileWriter(path.join(blocked, 'counts.json'), (error) => failures.push(error.code));
    writer.save('first');
    await writer.settled();
    assert.deepEqual(failures, ['EEXIST']);
    fs.rmSync(blocked);
    writer.save('second');
    await writer.settled();
    assert.deepEqual(failures, ['EEXIST']);
    assert.equal(fs.readFileSync(path.join(blocked, 'counts.json'), 'utf8'), 'second');
  } finally {
    fs.rmSync(root, { recursive: true, force: true });
  }
});
