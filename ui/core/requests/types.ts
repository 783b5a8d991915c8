// A saved request as the interface holds it, and the host's answer to a sent request.

export interface HttpResponse {
  status: number;
  status_text: string;
  headers: Record<string, string>;
  body: string;
  time_ms: number;
}

export const HTTP_METHODS = ["GET", "POST", "PUT", "DELETE", "PATCH", "HEAD", "OPTIONS"] as const;
export type HttpMethod = (typeof HTTP_METHODS)[number];

export const BODY_TYPES = ["none", "json", "form-data", "x-www-form-urlencoded", "raw"] as const;
export type BodyType = (typeof BODY_TYPES)[number];

export interface RequestRecord {
  id: string;
  collection_id: string | null;
  project_id: string;
  name: string;
  method: string;
  url: string;
  /** Filled by the database; present only on loaded records. */
  created_at?: string;
  /** Null on a loaded record without a body row; absent on a new record until saved or sent. */
  body_type?: string | null;
  /** The raw_data column; null when stored as NULL or when there is no body row. */
  body?: string | null;
  /** The last response since the project's list was loaded; never stored. */
  response?: HttpResponse;
}

/** Fields a save may change; an absent (or undefined) field is left as it is. */
export type RequestChanges = {
  [K in "name" | "method" | "url" | "body" | "body_type"]?: RequestRecord[K] | undefined;
};

/** Changes laid over one stored record, named by its id and project. */
export type RequestUpdate = Pick<RequestRecord, "id" | "project_id"> & {
  [K in keyof RequestRecord]?: RequestRecord[K] | undefined;
};
