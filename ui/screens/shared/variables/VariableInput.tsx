// A one-line text field that colours its `{{name}}` tokens and explains them. The field stays a
// real <input> (caret, selection, input methods, paste and the caller's own handlers); while its
// text has tokens, its glyphs turn transparent and a copy of the text lies over it with the
// tokens coloured. The copy takes no pointer input and follows the field's horizontal scroll.
//
// Pointing at a token, or putting the caret inside one, opens a box that says what the token
// resolves to and from where. The box is drawn right after the field in the page, so Tab reaches
// its Show button from the field; it stays open while the focus or the pointer is on either.

import {
  useCallback,
  useEffect,
  useId,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type ChangeEvent,
  type FocusEvent,
  type InputHTMLAttributes,
  type KeyboardEvent,
  type MouseEvent,
  type ReactNode,
  type Ref,
  type SyntheticEvent,
} from "react";
import { listVariableTokens, type VariableScope, type VariableToken } from "../../../core";
import { useFloatingPlacement } from "../useFloatingPlacement";
import { VariableBox } from "./VariableBox";
import { KNOWN_TOKEN_LOOK, UNKNOWN_TOKEN_LOOK } from "./variableTokenLook";

export interface VariableInputProps extends Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "type" | "children"> {
  value: string;
  /** The scopes the tokens resolve against, in order (later wins); see useVariableScopes. */
  scopes: readonly VariableScope[];
  /** Classes of the box around the field, for its place in the layout; the field fills it. */
  wrapperClassName?: string;
  ref?: Ref<HTMLInputElement>;
}

/** How long the box stays after the pointer leaves its token, so the pointer can reach the box. */
const CLOSE_DELAY_MS = 200;
const BOX_MAX_HEIGHT = 240;

// Drawn over the field exactly where its own text is: the same classes give the same padding,
// border width and font; what would hide the field below (background, border, ring) is cleared.
const MIRROR_STYLE = {
  position: "absolute",
  inset: 0,
  display: "flex",
  alignItems: "center",
  overflow: "hidden",
  whiteSpace: "pre",
  pointerEvents: "none",
  background: "transparent",
  borderColor: "transparent",
  boxShadow: "none",
} as const;

function tokenAt(tokens: readonly VariableToken[], caret: number | null): number | null {
  if (caret === null) return null;
  const index = tokens.findIndex((token) => caret > token.start && caret < token.end);
  return index < 0 ? null : index;
}

function collapsedCaret(input: HTMLInputElement): number | null {
  const { selectionStart, selectionEnd } = input;
  return selectionStart !== null && selectionStart === selectionEnd ? selectionStart : null;
}

function mirrorPieces(value: string, tokens: readonly VariableToken[]): ReactNode[] {
  const pieces: ReactNode[] = [];
  let copiedUpTo = 0;
  tokens.forEach((token, index) => {
    if (token.start > copiedUpTo) pieces.push(value.slice(copiedUpTo, token.start));
    pieces.push(
      <span
        key={index}
        data-variable={token.known ? "known" : "unknown"}
        data-name={token.name}
        data-dynamic={token.dynamic || undefined}
        data-secret={token.secret || undefined}
        data-source={token.source}
        className={token.known ? KNOWN_TOKEN_LOOK : UNKNOWN_TOKEN_LOOK}
      >
        {value.slice(token.start, token.end)}
      </span>,
    );
    copiedUpTo = token.end;
  });
  if (copiedUpTo < value.length) pieces.push(value.slice(copiedUpTo));
  return pieces;
}

export function VariableInput({
  value,
  scopes,
  wrapperClassName = "",
  className = "",
  style,
  ref,
  onChange,
  onSelect,
  onScroll,
  onKeyDown,
  onMouseMove,
  onMouseLeave,
  ...inputProps
}: VariableInputProps) {
  const tokens = useMemo(() => listVariableTokens(value, scopes), [value, scopes]);
  const inputRef = useRef<HTMLInputElement | null>(null);
  const mirrorRef = useRef<HTMLDivElement>(null);
  const wrapperRef = useRef<HTMLDivElement>(null);
  const boxId = useId();

  const [scrollLeft, setScrollLeft] = useState(0);
  const [hovered, setHovered] = useState<number | null>(null);
  const [caret, setCaret] = useState<number | null>(null);
  const [hasFocus, setHasFocus] = useState(false);
  const [dismissed, setDismissed] = useState<number | null>(null);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const caretToken = hasFocus ? tokenAt(tokens, caret) : null;
  const shown = hovered ?? caretToken;
  const openIndex = shown !== null && shown !== dismissed && shown < tokens.length ? shown : null;
  const openToken = openIndex === null ? null : tokens[openIndex];

  const [anchor, setAnchor] = useState<Element | null>(null);
  useLayoutEffect(() => {
    setAnchor(openIndex === null ? null : (mirrorRef.current?.children[0]?.children[openIndex] ?? null));
  }, [openIndex, tokens]);
  const { refs, floatingStyles } = useFloatingPlacement({
    isOpen: openToken !== null && anchor !== null,
    placement: "bottom-start",
    maxHeight: BOX_MAX_HEIGHT,
    reference: anchor,
  });

  const setInputRef = useCallback(
    (input: HTMLInputElement | null) => {
      inputRef.current = input;
      if (typeof ref === "function") ref(input);
      else if (ref) ref.current = input;
    },
    [ref],
  );

  // The field scrolls itself to keep the caret in view, after the text is drawn; the copy follows.
  const followScroll = useCallback(() => {
    const input = inputRef.current;
    if (input) setScrollLeft(input.scrollLeft);
  }, []);
  useLayoutEffect(followScroll, [value, followScroll]);

  const cancelClose = () => {
    if (closeTimer.current === null) return;
    clearTimeout(closeTimer.current);
    closeTimer.current = null;
  };
  const closeSoon = () => {
    if (closeTimer.current !== null) return;
    closeTimer.current = setTimeout(() => {
      closeTimer.current = null;
      setHovered(null);
    }, CLOSE_DELAY_MS);
  };
  useEffect(() => cancelClose, []);

  const pointAt = (x: number, y: number) => {
    const spans = mirrorRef.current?.children[0]?.children;
    let found: number | null = null;
    for (let index = 0; spans && index < spans.length; index += 1) {
      const box = spans[index].getBoundingClientRect();
      if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) found = index;
    }
    if (found === null) {
      closeSoon();
      return;
    }
    cancelClose();
    if (found !== hovered) setDismissed(null);
    setHovered(found);
  };

  const followCaret = (input: HTMLInputElement) => {
    const next = collapsedCaret(input);
    if (next !== caret) setDismissed(null);
    setCaret(next);
    followScroll();
  };

  const onFocusIn = () => setHasFocus(true);
  const onFocusOut = (event: FocusEvent) => {
    if (wrapperRef.current?.contains(event.relatedTarget as Node | null)) return;
    setHasFocus(false);
    followScroll();
  };

  return (
    <div ref={wrapperRef} className={`relative ${wrapperClassName}`} onFocus={onFocusIn} onBlur={onFocusOut}>
      <input
        {...inputProps}
        ref={setInputRef}
        type="text"
        value={value}
        aria-describedby={
          openToken ? [inputProps["aria-describedby"], boxId].filter(Boolean).join(" ") : inputProps["aria-describedby"]
        }
        style={tokens.length > 0 ? { ...style, color: "transparent" } : style}
        className={
          tokens.length > 0
            ? `${className} caret-gray-900 selection:bg-blue-500/25 selection:text-transparent dark:caret-gray-100`
            : className
        }
        onChange={(event: ChangeEvent<HTMLInputElement>) => {
          // The tokens move as the text changes; the pointer's token is found again when it moves.
          setHovered(null);
          onChange?.(event);
        }}
        onSelect={(event: SyntheticEvent<HTMLInputElement>) => {
          followCaret(event.currentTarget);
          onSelect?.(event);
        }}
        onScroll={(event) => {
          followScroll();
          onScroll?.(event);
        }}
        onKeyDown={(event: KeyboardEvent<HTMLInputElement>) => {
          onKeyDown?.(event);
          if (event.key === "Escape" && openIndex !== null && !event.defaultPrevented) {
            event.preventDefault();
            event.stopPropagation();
            setDismissed(openIndex);
          }
        }}
        onMouseMove={(event: MouseEvent<HTMLInputElement>) => {
          pointAt(event.clientX, event.clientY);
          onMouseMove?.(event);
        }}
        onMouseLeave={(event: MouseEvent<HTMLInputElement>) => {
          closeSoon();
          onMouseLeave?.(event);
        }}
      />
      {tokens.length > 0 && (
        <div
          ref={mirrorRef}
          aria-hidden="true"
          data-testid="variable-mirror"
          className={className}
          style={MIRROR_STYLE}
        >
          <span style={{ transform: `translateX(${-scrollLeft}px)` }}>
            {/* Only the tokens are elements, so the copy's element children index the tokens. */}
            {mirrorPieces(value, tokens)}
          </span>
        </div>
      )}
      {openToken !== null && (
        <VariableBox
          key={`${openIndex}:${openToken.name}`}
          id={boxId}
          token={openToken}
          scopes={scopes}
          floatingRef={refs.setFloating}
          style={floatingStyles}
          onMouseEnter={cancelClose}
          onMouseLeave={closeSoon}
        />
      )}
    </div>
  );
}
