// Comparisons of secrets that take as long whatever the guess: a caller that
// times the answers learns nothing of how much of its guess was right.
import { createHash, timingSafeEqual } from 'node:crypto';

const digest = (text) => createHash('sha256').update(text, 'utf8').digest();

// Whether `given` is exactly `secret`. Both are hashed first, so that the
// comparison sees equal lengths and even the secret's length stays hidden.
export function sameSecret(given, secret) {
  if (typeof given !== 'string' || typeof secret !== 'string') return false;
  return timingSafeEqual(digest(given), digest(secret)) && given === secret;
}

// Whether an Authorization header carries the bearer token.
export const bearerMatches = (header, token) => sameSecret(header, `Bearer ${token}`);
