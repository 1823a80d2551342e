import { test } from 'node:test';
import assert from 'node:assert/strict';
import { withSnippets } from '../snippets.mjs';

const snippets = [
  { cue: 'office hours', text: 'Office hours: 9 to 5' },
  { cue: 'office', text: 'Room 12' },
  { cue: 'my (new) e-mail', text: 'me@example.com' },
  { cue: 'عنواني', text: 'شارع النخيل ٣' },
];

test('a spoken cue becomes its snippet and the answer names the cue as stored', () => {
  const cases = [
    ['Here are my office hours.', 'Here are my Office hours: 9 to 5.', ['office hours']],
    // The longer cue wins where both start; the shorter one still counts alone.
    ['Office hours and the office', 'Office hours: 9 to 5 and the Room 12', ['office hours', 'office']],
    ['OFFICE\n  HOURS twice: office hours', 'Office hours: 9 to 5 twice: Office hours: 9 to 5', ['office hours']],
    // Only whole words: a cue inside a longer word is not spoken.
    ['officers and backoffice', 'officers and backoffice', []],
    ['write to my (new) e-mail now', 'write to me@example.com now', ['my (new) e-mail']],
    ['أرسل عنواني الآن', 'أرسل شارع النخيل ٣ الآن', ['عنواني']],
    ['nothing to expand', 'nothing to expand', []],
  ];
  for (const [spoken, text, cues] of cases) {
    assert.deepEqual(withSnippets(spoken, snippets), { text, snippets: cues }, spoken);
  }
});

test('a snippet text that holds a cue is not expanded again', () => {
  const looping = [{ cue: 'sig', text: 'sig sig' }];
  assert.deepEqual(withSnippets('my sig', looping), { text: 'my sig sig', snippets: ['sig'] });
});

test('without usable snippets the text stays as spoken', () => {
  for (const list of [undefined, [], [{ cue: '  ', text: 'x' }], [{ cue: 'a' }], [null]]) {
    assert.deepEqual(withSnippets('a b c', list), { text: 'a b c', snippets: [] }, JSON.stringify(list));
  }
});
