// The filter's side of a filtered body, the same in its worker and on the page where there are
// no workers: it parses the body once, keeps the value, and answers each path with the result's
// JSON text (the tree reads it as it reads any body) or an error in words.

import { PieceJoiner, type BodyPiece } from "../bodyPieces";
import { applyJsonPath } from "./jsonPathFilter";

/** The body comes in pieces (see bodyPieces), then the paths to run. */
export type FilterRequest = BodyPiece | { type: "filter"; id: number; path: string };
export type FilterAnswer = { id: number; text: string } | { id: number; error: string };

export class FilterSession {
  private text = "";
  private readonly joiner = new PieceJoiner();
  private parsed: { value: unknown } | null = null;

  receive(request: FilterRequest): FilterAnswer | null {
    if (request.type === "piece") {
      const whole = this.joiner.add(request);
      if (whole !== null) {
        this.text = whole;
        this.parsed = null;
      }
      return null;
    }
    if (!this.parsed) {
      try {
        this.parsed = { value: JSON.parse(this.text) };
      } catch {
        return { id: request.id, error: "The body is not JSON, so it cannot be filtered" };
      }
    }
    const outcome = applyJsonPath(this.parsed.value, request.path);
    if ("error" in outcome) return { id: request.id, error: outcome.error };
    return { id: request.id, text: JSON.stringify(outcome.values) };
  }
}
