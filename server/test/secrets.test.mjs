import { test } from 'node:test';
import assert from 'node:assert/strict';
import { bearerMatches, sameSecret } from '../secrets.mjs';

test('only the exact bearer token is accepted', () => {
  const token = 'f3a9c1d2e4b5';
  assert.equal(bearerMatches(`Bearer ${token}`, token), true);
  for (const header of [
    undefined,
    '',
    token,
    `Bearer ${token.slice(0, -1)}`,
    `Bearer ${token}0`,
    `bearer ${token}`,
    `Bearer  ${token}`,
    `Bearer ${token.toUpperCase()}`,
    ['Bearer', token],
  ]) {
    assert.equal(bearerMatches(header, token), false, JSON.stringify(header));
  }
});

test('secrets compare by their whole text, whatever their length or script', () => {
  assert.equal(sameSecret('ك٣', 'ك٣'), true);
  assert.equal(sameSecret('ك٣', 'ك٤'), false);
  assert.equal(sameSecret('a'.repeat(10000), 'a'.repeat(10000)), true);
  assert.equal(sameSecret('a'.repeat(10000), 'a'.repeat(9999)), false);
  assert.equal(sameSecret('x', undefined), false);
});
